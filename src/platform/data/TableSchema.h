#pragma once

#include "platform/data/FieldDef.h"
#include "platform/data/SqlDialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>

namespace shelvix::platform {

// The columns of a table as the server has them, and whether a declared field can be read from
// them.
class TableSchema
{
public:
    enum class Kind
    {
        Text,
        Float, // any non-integer number
        Integer,
        DateTime,
        Blob,
        Other,
    };

    struct Column
    {
        QString name; // as the server spells it
        Kind kind = Kind::Other;
    };

    // Reads the columns of table (a plain SQL name, resolved as the server resolves names in
    // queries) and its primary key. Throws DatabaseError naming the table when it cannot be read.
    static TableSchema read(const QSqlDatabase& database, const SqlDialect& dialect,
                            const QString& table, const QString& component);

    const QList<Column>& columns() const { return m_columns; }
    // The position of the column named name (any letter case), or -1.
    int indexOf(const QString& name) const;
    // The server's names of the primary key's columns, in key order; empty without one.
    const QStringList& primaryKey() const { return m_primaryKey; }

    // Whether a field declared with type can be read from a column of kind.
    static bool compatible(FieldType type, Kind kind);
    static QString kindName(Kind kind);

private:
    QList<Column> m_columns;
    QStringList m_primaryKey;
};

} // namespace shelvix::platform
