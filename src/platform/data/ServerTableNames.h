#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

namespace shelvix::platform {

// The tables of a database as its server spells them. MySQL and MariaDB on Linux keep each table
// in a file of its name and, at their default settings, find a table only by that exact spelling,
// while the program names its tables in spellings of its own ("MAS_STOCK", "Mas_Stock"). A name
// is looked up without regard to letter case; a name the server does not have stays as it is, so
// that the server's own error names it.
class ServerTableNames
{
public:
    ServerTableNames() = default;
    explicit ServerTableNames(const QStringList& serverTables);

    // The server's spelling of the table; the name itself when the server has no such table or
    // when two tables differ only in letter case (the server then tells them apart itself).
    QString resolve(const QString& table) const;

    // The SQL text with the table named after each FROM and JOIN spelled as the server spells
    // it. Meant for the program's own statement texts, which name plain tables there.
    QString rewrite(const QString& sql) const;

private:
    QHash<QString, QString> m_byFoldedName; // folded name -> the server's spelling, or empty
};

} // namespace shelvix::platform
