/*
 * Reads one table of the POS database. open checks the declared fields, or takes every column,
 * against the server's schema; it also fixes the fetched columns and the ORDER BY and reads the
 * first row. locate and find look up one row by one or two key fields. They answer from rows
 * gathered by prefetch when those cover the value, and otherwise from a prepared statement cached
 * per key set. The current row lives in m_row in fetched-column order, where the field readers
 * turn it into text or dates; readRows reads many rows at once as text.
 */
#include "platform/data/SqlTable.h"

#include "platform/data/FieldValue.h"
#include "platform/errors/AppError.h"

#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlRecord>
#include <algorithm>

namespace shelvix::platform {

namespace {

bool isPlainName(const QString& name)
{
    // The table name is spliced into SQL unquoted, so only letters, digits and underscores pass,
    // never starting with a digit.
    static const QRegularExpression pattern(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
    return pattern.match(name).hasMatch();
}

// The non-empty texts of a list, each once, in the order first met.
QStringList distinctNonEmpty(const QStringList& texts)
{
    QStringList distinct;
    QSet<QString> seen;
    for (const QString& text : texts) {
        // Example: {"A", "", "A", "b"} gives {"A", "b"}. The comparison is case-sensitive, so "a"
        // and "A" both stay.
        if (!text.isEmpty() && !seen.contains(text)) {
            seen.insert(text);
            distinct.append(text);
        }
    }
    return distinct;
}

} // namespace

SqlTable::SqlTable(SqlConnection& connection, QString componentName, QString tableName,
                   FieldDefs fields)
    : m_connection(connection), m_componentName(std::move(componentName)),
      m_tableName(std::move(tableName)), m_fields(std::move(fields))
{
    // Table names are part of the program, never outside input; keep them plain all the same.
    Q_ASSERT(isPlainName(m_tableName));
    // Registering lets the connection clear this table's cached statements (releaseStatements)
    // before it closes.
    m_connection.addStatementOwner(this);
}

SqlTable::~SqlTable()
{
    // close also drops the prepared statements, which must not outlive the registration.
    close();
    m_connection.removeStatementOwner(this);
}

void SqlTable::open()
{
    if (m_open)
        return;
    if (!m_connection.isOpen())
        throw DatabaseError(QStringLiteral("%1: the database %2 is not connected")
                                .arg(m_componentName, m_connection.componentName()));
    const QSqlDatabase database = m_connection.database();
    // Every statement uses the server's spelling, while m_tableName stays for messages.
    m_serverTableName = m_connection.serverTableName(m_tableName);
    const TableSchema schema =
        TableSchema::read(database, m_connection.dialect(), m_serverTableName, m_componentName);
    QSqlDriver* driver = database.driver();
    // The driver's quoting keeps column names that are reserved words or oddly spelled usable in
    // the SQL.
    const auto quoted = [driver](const QString& name) {
        return driver->escapeIdentifier(name, QSqlDriver::FieldName);
    };
    const auto missing = [this](const QString& field) {
        return DatabaseError(QStringLiteral("%1: field %2 not found in table %3")
                                 .arg(m_componentName, field, m_tableName));
    };

    QList<Binding> bindings;
    // With no declared fields, each required field must exist and be text. Then every column of
    // the schema is bound, with a type taken from its kind.
    if (m_fields.isEmpty()) {
        for (const QString& name : std::as_const(m_requiredFields)) {
            const int index = schema.indexOf(name);
            if (index < 0)
                throw missing(name);
            if (schema.columns().at(index).kind != TableSchema::Kind::Text)
                throw DatabaseError(
                    QStringLiteral("%1: field %2 of table %3 is %4; text expected")
                        .arg(m_componentName, name, m_tableName,
                             TableSchema::kindName(schema.columns().at(index).kind)));
        }
        for (const TableSchema::Column& column : schema.columns()) {
            FieldType type = FieldType::Text;
            switch (column.kind) {
            case TableSchema::Kind::Float:
                type = FieldType::Float;
                break;
            case TableSchema::Kind::Integer:
                type = FieldType::Integer;
                break;
            case TableSchema::Kind::DateTime:
                type = FieldType::DateTime;
                break;
            case TableSchema::Kind::Blob:
                type = FieldType::Blob;
                break;
            // Text and any kind not listed stay FieldType::Text.
            default:
                break;
            }
            bindings.append({column.name, quoted(column.name), type});
        }
    } else {
        // With declared fields, each one must exist and have a type compatible with the column's
        // kind. The binding keeps the declared name for lookups and quotes the schema's own
        // spelling for SQL.
        for (const FieldDef& field : std::as_const(m_fields)) {
            const int index = schema.indexOf(field.name);
            if (index < 0)
                throw missing(field.name);
            const TableSchema::Column& column = schema.columns().at(index);
            if (!TableSchema::compatible(field.type, column.kind))
                throw DatabaseError(
                    QStringLiteral("%1: field %2 of table %3 is %4 in the database; %5 expected")
                        .arg(m_componentName, field.name, m_tableName,
                             TableSchema::kindName(column.kind), FieldDef::typeName(field.type)));
            bindings.append({field.name, quoted(column.name), field.type});
        }
    }

    QStringList order;
    // The order comes from the order fields, else the primary key, else the dialect's implicit
    // order, else there is none. Example: an SQLite table with no key and no order fields gets "
    // ORDER BY rowid".
    const QStringList orderNames = m_orderFields.isEmpty() ? schema.primaryKey() : m_orderFields;
    for (const QString& name : orderNames) {
        const int index = schema.indexOf(name);
        if (index < 0)
            throw missing(name);
        order.append(quoted(schema.columns().at(index).name));
    }
    if (order.isEmpty() && !m_connection.dialect().implicitOrder().isEmpty())
        order.append(m_connection.dialect().implicitOrder());

    QList<int> fetched;
    // position maps a binding to its place among the fetched columns, and -1 means it is not
    // fetched.
    QList<int> position(bindings.size(), -1);
    const auto bindingOf = [&bindings](const QString& name) {
        for (int i = 0; i < bindings.size(); ++i)
            if (bindings.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    };
    // The fetched list follows the order of m_fetchedFields, and repeats are dropped. Example:
    // bindings A, B and fetched fields B, A, B give fetched [1, 0] and position [1, 0].
    for (const QString& name : std::as_const(m_fetchedFields)) {
        const int index = bindingOf(name);
        if (index < 0)
            throw missing(name);
        if (position.at(index) < 0) {
            position[index] = int(fetched.size());
            fetched.append(index);
        }
    }
    // No fetched fields means that every binding is fetched, in binding order.
    if (m_fetchedFields.isEmpty()) {
        for (int i = 0; i < bindings.size(); ++i) {
            position[i] = i;
            fetched.append(i);
        }
    }

    // Members are assigned only after every check passed, so a throw above leaves the table
    // unopened.
    m_bindings = bindings;
    m_fetched = fetched;
    m_position = position;
    m_orderColumns = order;
    m_open = true;
    try {
        // readFirstRow needs the members set above. If it fails, close undoes them so that no
        // half-opened table remains.
        readFirstRow();
    } catch (...) {
        close();
        throw;
    }
}

void SqlTable::close()
{
    // Prepared statements depend on the bindings, so they go with them.
    releaseStatements();
    m_prefetched.clear();
    m_open = false;
    m_row.clear();
    m_bindings.clear();
    m_fetched.clear();
    m_position.clear();
    m_orderColumns.clear();
}

void SqlTable::releaseStatements()
{
    // findStatement prepares them again on the next lookup.
    m_statements.clear();
}

void SqlTable::requireOpen() const
{
    if (!m_open)
        throw DatabaseError::closedDataset();
}

int SqlTable::bindingIndex(const QString& field) const
{
    for (int i = 0; i < m_bindings.size(); ++i) {
        if (m_bindings.at(i).name.compare(field, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

const SqlTable::Binding& SqlTable::binding(const QString& field) const
{
    requireOpen();
    const int index = bindingIndex(field);
    // The lookup ignores letter case, and an unknown field throws rather than reading nothing.
    if (index < 0)
        throw DatabaseError(QStringLiteral("%1: Field '%2' not found").arg(m_componentName, field));
    return m_bindings.at(index);
}

QStringList SqlTable::fetchedColumns() const
{
    QStringList columns;
    for (const int index : m_fetched)
        columns.append(m_bindings.at(index).column);
    return columns;
}

void SqlTable::readRow(const QSqlQuery& query)
{
    m_row.clear();
    // Statements list the fetched columns first, so the first m_fetched.size() values are the row,
    // and any key column appended after them is left out.
    for (int i = 0; i < m_fetched.size(); ++i)
        m_row.append(query.value(i));
}

QString SqlTable::orderClause() const
{
    // The leading space lets an empty order add nothing to the statement.
    return m_orderColumns.isEmpty()
               ? QString()
               : QStringLiteral(" ORDER BY ") + m_orderColumns.join(QStringLiteral(", "));
}

void SqlTable::readFirstRow()
{
    const QString sql = QStringLiteral("SELECT %1 FROM %2%3%4")
                            .arg(fetchedColumns().join(QStringLiteral(", ")), m_serverTableName,
                                 orderClause(), m_connection.dialect().limit(1));
    m_connection.select(m_componentName, sql, {}, [&](QSqlQuery& query) {
        m_row.clear();
        // An empty table leaves m_row empty, and the field readers then give empty text or the
        // zero date.
        if (query.next())
            readRow(query);
    });
}

bool SqlTable::locate(const QString& field, const QString& value)
{
    // binding checks the table is open and throws on an unknown field, and bindingIndex of its
    // name gives the key's index.
    return find({bindingIndex(binding(field).name)}, {value});
}

bool SqlTable::locate(const QString& field1, const QString& value1, const QString& field2,
                      const QString& value2)
{
    return find({bindingIndex(binding(field1).name), bindingIndex(binding(field2).name)},
                {value1, value2});
}

const SqlTable::FindStatement* SqlTable::findStatement(const QList<int>& keys,
                                                       const QStringList& values, QSqlError& error)
{
    // One statement per key set and per empty/non-empty value, prepared once per connection.
    QString id;
    // The cache key encodes each key index and whether its value is empty. Example: keys [2, 5]
    // with values "X" and "" give "2v5e". An empty value changes the statement's shape because it
    // binds nothing.
    for (int i = 0; i < keys.size(); ++i)
        id += QString::number(keys.at(i)) +
              (values.at(i).isEmpty() ? QLatin1Char('e') : QLatin1Char('v'));
    if (const auto found = m_statements.constFind(id); found != m_statements.cend())
        return &found.value();

    // The fetched fields, then any key field not among them (for the exact comparison).
    QStringList columns = fetchedColumns();
    QList<int> keyColumns;
    QStringList conditions;
    for (int i = 0; i < keys.size(); ++i) {
        const QString& column = m_bindings.at(keys.at(i)).column;
        int place = m_position.at(keys.at(i));
        // A key field that is not fetched is appended after the fetched columns. keyColumns
        // records where each key sits in the result for matchesExactly.
        if (place < 0) {
            place = int(columns.size());
            columns.append(column);
        }
        keyColumns.append(place);
        if (values.at(i).isEmpty()) {
            // An empty value matches both NULL and empty text and has no placeholder.
            conditions.append(QStringLiteral("(%1 IS NULL OR %1 = '')").arg(column));
        } else {
            int placeholders = 0;
            // Only the fragment is kept here, and find works out the placeholder count again when
            // binding.
            conditions.append(m_connection.dialect().exactMatch(column, placeholders));
        }
    }
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3%4%5")
                            .arg(columns.join(QStringLiteral(", ")), m_serverTableName,
                                 conditions.join(QStringLiteral(" AND ")), orderClause(),
                                 m_connection.dialect().limit(1));
    // The statement is prepared on the current live connection. releaseStatements drops it before
    // a reconnection, so it is prepared again.
    auto statement = std::make_shared<QSqlQuery>(m_connection.database());
    statement->setForwardOnly(true);
    if (!statement->prepare(sql)) {
        error = statement->lastError();
        return nullptr;
    }
    return &m_statements.insert(id, {statement, keyColumns}).value();
}

bool SqlTable::matchesExactly(const QSqlQuery& query, const FindStatement& statement,
                              const QList<int>& keys, const QStringList& values) const
{
    for (int i = 0; i < keys.size(); ++i) {
        // Fixed-width text is compared as the server pads it.
        const bool padded = m_bindings.at(keys.at(i)).type == FieldType::FixedText;
        if (!PrefetchedRows::sameKey(query.value(statement.keyColumns.at(i)), values.at(i), padded))
            return false;
    }
    return true;
}

PrefetchedRows::Column SqlTable::prefetchColumn(int binding) const
{
    // place is -1 when the binding is not fetched.
    return {m_position.at(binding), m_bindings.at(binding).type == FieldType::FixedText};
}

void SqlTable::prefetch(const QString& field, const QStringList& values)
{
    requireOpen();
    const int key = bindingIndex(binding(field).name);
    // Empty values and repeats are dropped before any statement is built.
    const QStringList wanted = distinctNonEmpty(values);
    // The fetched fields, then the key field when it is not among them.
    QStringList columns = fetchedColumns();
    PrefetchedRows::Column keyColumn = prefetchColumn(key);
    // A key field that is not fetched is appended as in findStatement, so rows can still be
    // matched by it.
    if (keyColumn.place < 0) {
        keyColumn.place = int(columns.size());
        columns.append(m_bindings.at(key).column);
    }
    // There is one PrefetchedRows per key binding. try_emplace keeps an existing entry, so a later
    // prefetch on the same field adds to it.
    auto [entry, added] = m_prefetched.try_emplace(key, keyColumn);
    PrefetchedRows& rows = entry->second;

    // In slices, so that no statement holds more values than a server takes.
    constexpr qsizetype SliceSize = 500;
    // Example: 1200 values give slices of 500, 500 and 200, so three statements run.
    for (qsizetype from = 0; from < wanted.size(); from += SliceSize) {
        const QStringList slice = wanted.mid(from, SliceSize);
        QStringList placeholders;
        placeholders.fill(QStringLiteral("?"), slice.size());
        const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 IN (%4)%5")
                                .arg(columns.join(QStringLiteral(", ")), m_serverTableName,
                                     m_bindings.at(key).column,
                                     placeholders.join(QStringLiteral(", ")), orderClause());
        QList<QList<QVariant>> found;
        m_connection.select(m_componentName, sql, slice, [&](QSqlQuery& query) {
            while (query.next()) {
                QList<QVariant> row;
                row.reserve(columns.size());
                for (int i = 0; i < columns.size(); ++i)
                    row.append(query.value(i));
                found.append(std::move(row));
            }
        });
        for (QList<QVariant>& row : found)
            rows.addRow(std::move(row));
        // The asked values are recorded as well as the rows found. A covered value with no
        // matching row then answers "not found" without asking the server.
        rows.addValues(slice);
    }
}

QStringList SqlTable::prefetchedTexts(const QString& field) const
{
    // fetchedPlace throws when the field is not fetched. The place also indexes prefetched rows,
    // since their columns start with the fetched ones.
    const int place = fetchedPlace(binding(field));
    QStringList texts;
    for (const auto& [key, prefetched] : m_prefetched)
        for (const QList<QVariant>& row : prefetched.rows())
            texts.append(row.at(place).toString());
    // The result holds the distinct non-empty texts across the prefetched rows of every key field.
    return distinctNonEmpty(texts);
}

std::optional<bool> SqlTable::findPrefetched(const QList<int>& keys, const QStringList& values)
{
    // The first key whose prefetch covers its non-empty value answers, provided every other key is
    // fetched and can be compared in memory.
    for (int k = 0; k < keys.size(); ++k) {
        const auto entry = m_prefetched.find(keys.at(k));
        if (entry == m_prefetched.end() || values.at(k).isEmpty() ||
            !entry->second.covers(values.at(k)))
            continue;
        // The other keys must be among the fields read.
        QList<PrefetchedRows::Column> others;
        QStringList otherValues;
        for (int i = 0; i < keys.size(); ++i) {
            if (i == k)
                continue;
            others.append(prefetchColumn(keys.at(i)));
            otherValues.append(values.at(i));
        }
        if (std::any_of(others.cbegin(), others.cend(),
                        [](const PrefetchedRows::Column& c) { return c.place < 0; }))
            continue;
        const QList<QVariant>* row = entry->second.find(values.at(k), others, otherValues);
        if (!row)
            return false;
        // Prefetched rows may carry an extra key column at the end, and mid cuts them back to the
        // fetched columns.
        m_row = row->mid(0, m_fetched.size());
        return true;
    }
    return std::nullopt;
}

bool SqlTable::find(const QList<int>& keys, const QStringList& values)
{
    requireOpen();
    // A prefetch answer, found or not, saves the round trip to the server.
    if (const std::optional<bool> answer = findPrefetched(keys, values))
        return *answer;
    bool found = false;
    // run can call this attempt twice. After a failed exec the statements were released, so the
    // second attempt prepares afresh on the new connection.
    m_connection.run(m_componentName, [&](QSqlError& error) {
        const FindStatement* statement = findStatement(keys, values, error);
        if (!statement)
            return false;
        QSqlQuery& query = *statement->query;
        for (int i = 0; i < keys.size(); ++i) {
            if (values.at(i).isEmpty())
                continue;
            int placeholders = 0;
            // The column name does not matter here; only the count is wanted, 2 on SQLite,
            // PostgreSQL and MySQL and 1 on Other. Values are bound in key order, matching the
            // conditions, and empty values are skipped because their condition has no placeholder.
            m_connection.dialect().exactMatch(QString(), placeholders);
            for (int p = 0; p < placeholders; ++p)
                query.addBindValue(values.at(i));
        }
        if (!query.exec()) {
            error = query.lastError();
            releaseStatements(); // prepared again after a reconnection
            return false;
        }
        // found is reset because a retried attempt starts over.
        found = false;
        // The server already compared exactly; checking again guards drivers that cannot.
        while (query.next()) {
            if (!matchesExactly(query, *statement, keys, values))
                continue;
            readRow(query);
            found = true;
            break;
        }
        // This ends the result while the prepared statement stays cached for the next lookup.
        query.finish();
        return true;
    });
    return found;
}

int SqlTable::fetchedPlace(const Binding& field) const
{
    // The binding's index comes from its address in m_bindings, so field must be an element of
    // m_bindings, as binding() returns.
    const int place = m_position.at(int(&field - m_bindings.constData()));
    if (place < 0)
        throw DatabaseError(QStringLiteral("%1: field %2 is not fetched from table %3")
                                .arg(m_componentName, field.name, m_tableName));
    return place;
}

const QVariant& SqlTable::rowValue(const QString& field, const Binding*& found) const
{
    static const QVariant none;
    found = &binding(field);
    const int place = fetchedPlace(*found);
    // With no current row the result is a static empty QVariant, and the callers check
    // m_row.isEmpty() before converting.
    return m_row.isEmpty() ? none : m_row.at(place);
}

QString SqlTable::fieldAsText(const QString& field) const
{
    const Binding* b = nullptr;
    const QVariant& value = rowValue(field, b);
    if (m_row.isEmpty())
        return QString();
    return FieldValue::toText(value, b->type);
}

QDateTime SqlTable::fieldAsDateTime(const QString& field) const
{
    const Binding* b = nullptr;
    const QVariant& value = rowValue(field, b);
    // With no current row the result is the zero date, not an invalid one.
    if (m_row.isEmpty())
        return FieldValue::zeroDate();
    return FieldValue::toDateTime(value);
}

QStringList SqlTable::fieldNames() const
{
    QStringList names;
    for (const Binding& b : m_bindings)
        names.append(b.name);
    return names;
}

QList<QStringList> SqlTable::readRows(const QStringList& fields, int maxRows)
{
    requireOpen();
    QList<int> indexes;
    QStringList columns;
    for (const QString& field : fields) {
        const Binding& b = binding(field);
        indexes.append(bindingIndex(b.name));
        columns.append(b.column);
    }
    const QString sql =
        QStringLiteral("SELECT %1 FROM %2%3%4")
            .arg(columns.join(QStringLiteral(", ")), m_serverTableName, orderClause(),
                 maxRows < 0 ? QString() : m_connection.dialect().limit(maxRows));
    QList<QStringList> rows;
    m_connection.select(m_componentName, sql, {}, [&](QSqlQuery& query) {
        // rows is cleared because a retried attempt reads from the start.
        rows.clear();
        while ((maxRows < 0 || rows.size() < maxRows) && query.next()) {
            QStringList row;
            for (int i = 0; i < indexes.size(); ++i)
                row.append(FieldValue::toText(query.value(i), m_bindings.at(indexes.at(i)).type));
            rows.append(row);
        }
    });
    return rows;
}

} // namespace shelvix::platform
