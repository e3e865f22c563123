/*
 * Reads one alias section from the alias file in the program folder into a DatabaseAlias, throwing
 * DatabaseError at the first problem. load first checks that the file exists, then refuses a file
 * that others may read or write, then reads DRIVER and maps it through qtDriverName, and only then
 * reads the remaining keys. PORT and CONNECT TIMEOUT keep their defaults when absent. The password
 * is passed to UnsetPassword::refusePlaceholder before OPTIONS and the numbers are read.
 */
#include "platform/data/DatabaseAlias.h"

#include "platform/data/UnsetPassword.h"
#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace shelvix::platform {

QString DatabaseAlias::qtDriverName(const QString& driver)
{
    // Matching ignores case and surrounding blanks, so " mariadb " gives QMYSQL; anything unlisted
    // gives empty text, which load reports as an unknown DRIVER.
    const QString name = driver.trimmed().toUpper();
    if (name == QLatin1String("SQLITE") || name == QLatin1String("QSQLITE"))
        return QStringLiteral("QSQLITE");
    if (name == QLatin1String("POSTGRESQL") || name == QLatin1String("POSTGRES") ||
        name == QLatin1String("QPSQL"))
        return QStringLiteral("QPSQL");
    if (name == QLatin1String("ODBC") || name == QLatin1String("QODBC"))
        return QStringLiteral("QODBC");
    if (name == QLatin1String("MYSQL") || name == QLatin1String("MARIADB") ||
        name == QLatin1String("QMYSQL"))
        return QStringLiteral("QMYSQL");
    return QString();
}

void DatabaseAlias::refuseOpenToOthers(const QString& fileName)
{
    struct stat status = {};
    if (::stat(QFile::encodeName(fileName).constData(), &status) != 0)
        return; // unreadable: reading it gives the error that names it
    // Only the permission bits count and group access is allowed, so 0640 passes while 0644
    // (others may read) or 0602 (others may write) is refused.
    const unsigned mode = status.st_mode & 07777;
    if ((mode & (S_IROTH | S_IWOTH)) == 0)
        return;
    // Four octal digits padded with zeros, e.g. the mode 420 becomes "0644".
    const QString octal = QStringLiteral("%1").arg(mode, 4, 8, QLatin1Char('0'));
    throw DatabaseError(
        QStringLiteral("The alias file %1 holds the POS database password and every user of this "
                       "computer can read or change it (mode %2). Make it private with: chmod "
                       "600 %1 (or chmod 640 %1 with the operators' group as its group)")
            .arg(fileName, octal));
}

DatabaseAlias DatabaseAlias::load(const QString& programFolder, const QString& aliasName)
{
    DatabaseAlias alias;
    alias.name = aliasName;
    // The alias file name is fixed; the alias name only selects a section inside it.
    alias.fileName = QDir(programFolder).filePath(QLatin1String(FileName));
    if (!QFileInfo(alias.fileName).isFile())
        throw DatabaseError(
            QStringLiteral("Unknown database alias %1: the alias file %2 does not exist")
                .arg(aliasName, alias.fileName));

    // Checked before any key is read, so an open file is refused even when the alias is missing
    // from it.
    refuseOpenToOthers(alias.fileName);

    const IniFile file(alias.fileName);
    const auto read = [&](const char* key) {
        // Every key but PASSWORD is trimmed, and a missing key reads as empty text.
        return file.readString(aliasName, QLatin1String(key), QString()).trimmed();
    };
    const QString driver = read("DRIVER");
    if (driver.isEmpty())
        throw DatabaseError(
            QStringLiteral("Unknown database alias %1: %2 has no section [%1] with a DRIVER")
                .arg(aliasName, alias.fileName));
    alias.driver = qtDriverName(driver);
    if (alias.driver.isEmpty())
        throw DatabaseError(QStringLiteral("Database alias %1: unknown DRIVER \"%2\" in %3 "
                                           "(use SQLITE, POSTGRESQL, ODBC or MYSQL)")
                                .arg(aliasName, driver, alias.fileName));

    alias.database = read("DATABASE");
    // A relative SQLite path becomes absolute against the program folder, e.g. folder /opt/app and
    // pos.sqlite give /opt/app/pos.sqlite; other drivers keep DATABASE as written.
    if (alias.driver == QLatin1String("QSQLITE") && !alias.database.isEmpty())
        alias.database = QDir::cleanPath(QDir(programFolder).absoluteFilePath(alias.database));
    alias.host = read("HOST");
    alias.userName = read("USER NAME");
    // Read untrimmed, so blanks at its ends stay part of the password.
    alias.password = file.readString(aliasName, QStringLiteral("PASSWORD"), QString());
    UnsetPassword::refusePlaceholder(alias);
    alias.options = read("OPTIONS");

    bool ok = true;
    const QString port = read("PORT");
    if (!port.isEmpty()) {
        alias.port = port.toInt(&ok);
        // Accepts 1 to 65535; "0", "70000" or "x" throw. An absent PORT leaves -1, which
        // SqlConnection::connect treats as no port set.
        if (!ok || alias.port <= 0 || alias.port > 65535)
            throw DatabaseError(
                QStringLiteral("Database alias %1: PORT \"%2\" in %3 is not a port number")
                    .arg(aliasName, port, alias.fileName));
    }
    const QString timeout = read("CONNECT TIMEOUT");
    if (!timeout.isEmpty()) {
        alias.connectTimeout = timeout.toInt(&ok);
        // Any positive count of seconds passes; zero or a negative number throws, and an absent
        // key leaves DefaultConnectTimeout.
        if (!ok || alias.connectTimeout <= 0)
            throw DatabaseError(
                QStringLiteral(
                    "Database alias %1: CONNECT TIMEOUT \"%2\" in %3 is not a number of seconds")
                    .arg(aliasName, timeout, alias.fileName));
    }
    return alias;
}

} // namespace shelvix::platform
