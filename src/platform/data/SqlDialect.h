#pragma once

#include <QString>

namespace shelvix::platform {

// What differs between the SQL servers the program reads from: how to compare a text column
// exactly and case-sensitively whatever its collation, and how to ask for the first rows only.
class SqlDialect
{
public:
    enum class Kind
    {
        SQLite,
        PostgreSQL,
        MySQL,
        Other, // ODBC: any server; plain SQL only
    };

    static SqlDialect forDriver(const QString& qtDriverName);

    Kind kind() const { return m_kind; }

    // A condition that is true when column equals a bound value exactly (letter case and
    // trailing blanks count; fixed-width columns compare as the server pads them). It holds
    // placeholders ('?'), each bound to the same value; their number is returned in placeholders.
    // Where the server cannot force an exact comparison, callers check the rows themselves.
    QString exactMatch(const QString& column, int& placeholders) const;

    // An expression of a text column that compares and sorts by its characters' codes whatever
    // the column's collation, for walking a result in pages by its key ("> ?" after the last key
    // read, "ORDER BY" it): keys that differ only in letter case stay apart.
    QString codeOrder(const QString& column) const;

    // Whether "LIMIT n OFFSET m" can end a SELECT.
    bool supportsLimit() const { return m_kind != Kind::Other; }
    QString limit(int rows, qint64 offset = 0) const;

    // The order of a table without a primary key: SQLite's row ids (insertion order); other
    // servers return rows in their own order.
    QString implicitOrder() const;

private:
    explicit SqlDialect(Kind kind) : m_kind(kind) {}

    Kind m_kind;
};

} // namespace shelvix::platform
