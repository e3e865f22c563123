#pragma once

#include <QString>

namespace shelvix::platform {

// The settings of one database alias. Aliases are resolved through the alias file in the
// program folder, one section per alias:
//
//   [QuarvoApp]
//   DRIVER=SQLITE            SQLITE, POSTGRESQL, ODBC or MYSQL (or a Qt driver name: QSQLITE...)
//   DATABASE=pos.sqlite      file (SQLite, relative to the program folder), database name, or
//                            ODBC data source name / connection string
//   HOST=, PORT=             the server, where the driver needs one
//   USER NAME=               the alias's user; the connection's own user name takes precedence
//   PASSWORD=                the password the connection logs in with
//   OPTIONS=                 driver options, "name=value" separated by ';'
//   CONNECT TIMEOUT=5        seconds to wait for the server
//
// The password is kept only in this object and handed to the driver; it is never part of a
// message.
struct DatabaseAlias
{
    static constexpr const char* FileName = "Aliases.ini";
    static constexpr int DefaultConnectTimeout = 5;

    QString name;
    QString fileName; // the alias file it was read from
    QString driver;   // the Qt driver name: QSQLITE, QPSQL, QODBC, QMYSQL
    QString database; // for SQLite an absolute path
    QString host;
    int port = -1;
    QString userName;
    QString password;
    QString options;
    int connectTimeout = DefaultConnectTimeout;

    // Reads the alias from the alias file in programFolder. Throws DatabaseError when the file
    // is missing, it has no such alias, or the alias names a driver this program does not know.
    // The file holds the password: one that others (users outside its owner and group) may read
    // or write is refused, with the chmod that mends it.
    static DatabaseAlias load(const QString& programFolder, const QString& aliasName);

    // The Qt driver name for a DRIVER value, or empty when it is not one we know.
    static QString qtDriverName(const QString& driver);

private:
    static void refuseOpenToOthers(const QString& fileName);
};

} // namespace shelvix::platform
