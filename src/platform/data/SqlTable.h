#pragma once

#include "platform/data/FieldDef.h"
#include "platform/data/PrefetchedRows.h"
#include "platform/data/SqlConnection.h"
#include "platform/data/TableSchema.h"

#include <QDateTime>
#include <QHash>
#include <QList>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>

namespace shelvix::platform {

// A table of the POS database, read through keyed finds. It never loads the table: opening
// checks the schema and reads the first row, and each find asks the server for the first
// matching row only. The row found is the current row; fields are read from it.
//
// A table that declares fields opens with exactly those (names matched without regard to case,
// types checked; text widths are not). A table that declares none opens with every column the
// server has, and may still name columns it needs.
//
// The table's own order is its order fields when given, else its primary key; without either,
// SQLite's insertion order or the server's order.
class SqlTable : public SqlStatementOwner
{
public:
    SqlTable(SqlConnection& connection, QString componentName, QString tableName,
             FieldDefs fields = {});
    ~SqlTable();
    SqlTable(const SqlTable&) = delete;
    SqlTable& operator=(const SqlTable&) = delete;

    // Columns that must exist (for a table without declared fields).
    void setRequiredFields(const QStringList& names) { m_requiredFields = names; }
    // The order of the table's rows (e.g. "M_CODE" for the price levels).
    void setOrderFields(const QStringList& names) { m_orderFields = names; }
    // The fields that are read from the current row, for a wide table of which the program reads
    // a few: each find then fetches and converts only these. Every field when none are named.
    // Reading a field that is not fetched throws DatabaseError.
    void setFetchedFields(const QStringList& names) { m_fetchedFields = names; }

    const QString& componentName() const { return m_componentName; }
    const QString& tableName() const { return m_tableName; }

    // Checks the schema and moves to the first row. Throws DatabaseError naming the table and
    // the field that is missing or of an incompatible type.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    // Finds the first row, in the table's order, whose field equals value exactly (letter case
    // counts). An empty value also matches an empty (null) field. Returns whether one was found;
    // when not, the current row stays as it was.
    bool locate(const QString& field, const QString& value);
    bool locate(const QString& field1, const QString& value1, const QString& field2,
                const QString& value2);

    // Reads at once the rows whose field is one of values, so that later finds on that field
    // (alone or with others) are answered from them without asking the server, until
    // forgetPrefetched() or close(). For a long run of finds such as the shelf-file import: the
    // answers are those of the moment of reading ahead. Empty values are left to the server.
    void prefetch(const QString& field, const QStringList& values);
    // The distinct non-empty texts of a fetched field over the rows read ahead.
    QStringList prefetchedTexts(const QString& field) const;
    void forgetPrefetched() { m_prefetched.clear(); }

    // Whether there is a current row (false on an empty table).
    bool hasRow() const { return !m_row.isEmpty(); }

    // The field of the current row as text; empty when the table is empty.
    QString fieldAsText(const QString& field) const;
    // The field of the current row as a date-time; the zero date when empty.
    QDateTime fieldAsDateTime(const QString& field) const;

    // The fields the table opened with (declared names, else the server's names).
    QStringList fieldNames() const;

    // The rows of the table, in its order, as text: all of them (AllRows), or the first maxRows.
    // For short lists such as the price levels.
    static constexpr int AllRows = -1;
    QList<QStringList> readRows(const QStringList& fields, int maxRows = AllRows);

    void releaseStatements() override;

private:
    struct Binding
    {
        QString name;   // declared or server name
        QString column; // the server's column name, quoted for SQL
        FieldType type;
    };

    // A prepared find, with the positions of its key fields in its result.
    struct FindStatement
    {
        std::shared_ptr<QSqlQuery> query;
        QList<int> keyColumns;
    };

    int bindingIndex(const QString& field) const;
    const Binding& binding(const QString& field) const;
    // A field's place in the fetched row; throws when the field is not fetched.
    int fetchedPlace(const Binding& field) const;
    // The value of a field in the current row; throws when the field is not fetched.
    const QVariant& rowValue(const QString& field, const Binding*& found) const;
    bool find(const QList<int>& keys, const QStringList& values);
    // The answer from the rows read ahead; none when they cannot answer this find.
    std::optional<bool> findPrefetched(const QList<int>& keys, const QStringList& values);
    PrefetchedRows::Column prefetchColumn(int binding) const;
    const FindStatement* findStatement(const QList<int>& keys, const QStringList& values,
                                       QSqlError& error);
    bool matchesExactly(const QSqlQuery& query, const FindStatement& statement,
                        const QList<int>& keys, const QStringList& values) const;
    void readRow(const QSqlQuery& query);
    QStringList fetchedColumns() const;
    QString orderClause() const;
    void readFirstRow();
    void requireOpen() const;

    SqlConnection& m_connection;
    QString m_componentName;
    QString m_tableName;
    QString m_serverTableName; // as the server spells it; set when the table opens
    FieldDefs m_fields;
    QStringList m_requiredFields;
    QStringList m_orderFields;
    QStringList m_fetchedFields;
    QList<Binding> m_bindings;
    QList<int> m_fetched;  // the bindings fetched, in the order of the select list
    QList<int> m_position; // per binding: its place in m_row, -1 when not fetched
    QStringList m_orderColumns;
    bool m_open = false;
    QList<QVariant> m_row; // the fetched fields of the current row
    QHash<QString, FindStatement> m_statements;
    std::map<int, PrefetchedRows> m_prefetched; // per key binding
};

} // namespace shelvix::platform
