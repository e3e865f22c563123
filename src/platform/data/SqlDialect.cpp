/*
 * Maps a Qt SQL driver name to a server kind and builds the SQL fragments that differ by kind:
 * exact case-sensitive matches, code-point ordering, row limits and the implicit row order. The
 * fragments are plain text that SqlTable and SqlQuery splice into their statements, binding as
 * many values as exactMatch reports.
 */
#include "platform/data/SqlDialect.h"

namespace shelvix::platform {

// Any driver name not listed here gives Other, which is limited to plain SQL.
SqlDialect SqlDialect::forDriver(const QString& qtDriverName)
{
    if (qtDriverName == QLatin1String("QSQLITE"))
        return SqlDialect(Kind::SQLite);
    if (qtDriverName == QLatin1String("QPSQL"))
        return SqlDialect(Kind::PostgreSQL);
    if (qtDriverName == QLatin1String("QMYSQL") || qtDriverName == QLatin1String("QMARIADB"))
        return SqlDialect(Kind::MySQL);
    return SqlDialect(Kind::Other);
}

QString SqlDialect::exactMatch(const QString& column, int& placeholders) const
{
    // The first comparison uses the column's own collation, and so its index; the second makes
    // the match exact where that collation ignores letter case.
    switch (m_kind) {
    case Kind::SQLite:
        // Example: for column code on SQLite this gives "code = ? AND code = ? COLLATE BINARY"
        // with placeholders 2, so the caller binds the value twice.
        placeholders = 2;
        return QStringLiteral("%1 = ? AND %1 = ? COLLATE BINARY").arg(column);
    case Kind::PostgreSQL:
        placeholders = 2;
        return QStringLiteral("%1 = ? AND %1 COLLATE \"C\" = ?").arg(column);
    case Kind::MySQL:
        placeholders = 2;
        return QStringLiteral("%1 = ? AND BINARY %1 = ?").arg(column);
    case Kind::Other:
        break;
    }
    // Other gets only the collation-dependent comparison with one placeholder, and callers check
    // the rows themselves.
    placeholders = 1;
    return QStringLiteral("%1 = ?").arg(column);
}

QString SqlDialect::codeOrder(const QString& column) const
{
    switch (m_kind) {
    case Kind::SQLite:
        return column + QStringLiteral(" COLLATE BINARY");
    case Kind::PostgreSQL:
        return column + QStringLiteral(" COLLATE \"C\"");
    case Kind::MySQL:
        return QStringLiteral("BINARY ") + column;
    case Kind::Other:
        break;
    }
    return column;
}

QString SqlDialect::limit(int rows, qint64 offset) const
{
    // An empty clause means the caller must stop reading after the rows it wants, as SqlQuery and
    // readRows do.
    if (!supportsLimit())
        return QString();
    QString clause = QStringLiteral(" LIMIT %1").arg(rows);
    // Example: limit(101, 200) gives " LIMIT 101 OFFSET 200", and an offset of 0 leaves OFFSET
    // out. The leading space lets the clause follow the statement text directly.
    if (offset > 0)
        clause += QStringLiteral(" OFFSET %1").arg(offset);
    return clause;
}

QString SqlDialect::implicitOrder() const
{
    // An empty result makes SqlTable add no ORDER BY.
    return m_kind == Kind::SQLite ? QStringLiteral("rowid") : QString();
}

} // namespace shelvix::platform
