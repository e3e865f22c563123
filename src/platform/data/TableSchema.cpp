#include "platform/data/TableSchema.h"

#include "platform/errors/AppError.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlIndex>
#include <QSqlQuery>
#include <QSqlRecord>

namespace shelvix::platform {

namespace {

// Maps the Qt type the driver reports for a column to a Kind. Any type not listed here, such as
// Bool, becomes Other, and compatible() refuses Other for every field type.
TableSchema::Kind kindOfMetaType(int typeId)
{
    switch (typeId) {
    case QMetaType::QString:
    case QMetaType::QChar:
        return TableSchema::Kind::Text;
    case QMetaType::Double:
    case QMetaType::Float:
        return TableSchema::Kind::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::UChar:
        return TableSchema::Kind::Integer;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
    case QMetaType::QTime:
        return TableSchema::Kind::DateTime;
    case QMetaType::QByteArray:
        return TableSchema::Kind::Blob;
    default:
        return TableSchema::Kind::Other;
    }
}

// SQLite keeps the declared type name only; classify it by SQLite's own affinity rules, with
// date and time names (which SQLite stores as text or numbers) as date-times.
TableSchema::Kind kindOfSqliteType(const QString& declared)
{
    const QString type = declared.toUpper();
    // The tests run in order and the first match wins. So "BIGINT" gives Integer, "VARCHAR(20)"
    // gives Text, and a name holding both DATE and INT is a date-time.
    if (type.contains(QLatin1String("DATE")) || type.contains(QLatin1String("TIME")))
        return TableSchema::Kind::DateTime;
    if (type.contains(QLatin1String("INT")))
        return TableSchema::Kind::Integer;
    if (type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
        type.contains(QLatin1String("TEXT")))
        return TableSchema::Kind::Text;
    // A column declared with no type name counts as a blob.
    if (type.isEmpty() || type.contains(QLatin1String("BLOB")))
        return TableSchema::Kind::Blob;
    // Any name not matched above, such as "BOOLEAN", falls to Float. A declared Float field can
    // read it, but an integer field cannot.
    return TableSchema::Kind::Float; // REAL, FLOAT, DOUBLE, NUMERIC, DECIMAL
}

} // namespace

TableSchema TableSchema::read(const QSqlDatabase& database, const SqlDialect& dialect,
                              const QString& table, const QString& component)
{
    TableSchema schema;
    QSqlQuery probe(database);
    probe.setForwardOnly(true);
    // WHERE 1 = 0 returns no rows but still yields the column record. The table name is pasted
    // into the SQL as given, so it must already be a valid SQL name for the server. A failure
    // reads "<component>: cannot open table <table>: <server text>".
    if (!probe.exec(QStringLiteral("SELECT * FROM %1 WHERE 1 = 0").arg(table)))
        throw DatabaseError(QStringLiteral("%1: cannot open table %2: %3")
                                .arg(component, table, probe.lastError().text().trimmed()));
    const QSqlRecord record = probe.record();
    for (int i = 0; i < record.count(); ++i)
        schema.m_columns.append(
            {record.fieldName(i), kindOfMetaType(record.field(i).metaType().id())});
    // Releases the probe's result before the next query runs on the same connection.
    probe.finish();

    if (dialect.kind() == SqlDialect::Kind::SQLite) {
        QSqlQuery info(database);
        info.setForwardOnly(true);
        // Ordering by pk puts the non-key columns (pk 0) first and the key columns in key order 1,
        // 2 and so on. The appends below therefore build the key in key order.
        info.prepare(QStringLiteral("SELECT name, type, pk FROM pragma_table_info(?) ORDER BY pk"));
        info.addBindValue(table);
        if (info.exec()) {
            while (info.next()) {
                const int index = schema.indexOf(info.value(0).toString());
                if (index >= 0)
                    schema.m_columns[index].kind = kindOfSqliteType(info.value(1).toString());
                if (info.value(2).toInt() > 0)
                    schema.m_primaryKey.append(info.value(0).toString());
            }
        }
        return schema;
    }

    const QSqlIndex key = database.primaryIndex(table);
    // Key columns the record does not contain are skipped, so the key lists only columns that can
    // be selected.
    for (int i = 0; i < key.count(); ++i) {
        // Keep the spelling of the column list so that quoting works the same way.
        const int index = schema.indexOf(key.fieldName(i));
        if (index >= 0)
            schema.m_primaryKey.append(schema.m_columns.at(index).name);
    }
    return schema;
}

int TableSchema::indexOf(const QString& name) const
{
    // Linear scan that returns the first match. If two columns differ only in letter case, the
    // first one is the one found.
    for (int i = 0; i < m_columns.size(); ++i) {
        if (m_columns.at(i).name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

bool TableSchema::compatible(FieldType type, Kind kind)
{
    switch (type) {
    case FieldType::Text:
    case FieldType::FixedText:
        return kind == Kind::Text;
    case FieldType::Float:
        // A Float field also accepts integer columns, and a Blob field also accepts text columns.
        // Text and integer fields take only their own kind.
        return kind == Kind::Float || kind == Kind::Integer;
    case FieldType::SmallInt:
    case FieldType::Integer:
        return kind == Kind::Integer;
    case FieldType::DateTime:
        return kind == Kind::DateTime;
    case FieldType::Blob:
        return kind == Kind::Blob || kind == Kind::Text;
    }
    // Reached only for a FieldType value outside the enumerators above.
    return false;
}

QString TableSchema::kindName(Kind kind)
{
    switch (kind) {
    case Kind::Text:
        return QStringLiteral("text");
    case Kind::Float:
        return QStringLiteral("float");
    case Kind::Integer:
        return QStringLiteral("integer");
    case Kind::DateTime:
        return QStringLiteral("date-time");
    case Kind::Blob:
        return QStringLiteral("blob");
    case Kind::Other:
        break;
    }
    // Other, and any value outside the enum, reads as "another type" in messages.
    return QStringLiteral("another type");
}

} // namespace shelvix::platform
