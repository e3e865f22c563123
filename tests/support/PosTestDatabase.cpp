/*
 * Builds a throwaway POS database for a test and gives the test ways to reach it. For SQLite the
 * constructor generates a file in the instance's temporary folder. For PostgreSQL and MariaDB it
 * reads the running server's socket and port from a state file, creates a uniquely named database
 * as the administrator and has the database maker fill it. Every path then writes the alias file.
 * Each statement runs on its own short-lived Qt connection, as the owner role over TCP or as the
 * administrator over the socket, and the destructor drops a server database again.
 */
#include "support/PosTestDatabase.h"

#include "platform/data/DatabaseAlias.h"
#include "platform/ini/IniFile.h"
#include "support/TestFiles.h"
#include "tool/PosDatabaseMaker.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace shelvix::test {

namespace {

using Backend = PosTestDatabase::Backend;

// Socket and port of one test server as its state file gives them; port stays 0 when the file
// names none.
struct ServerState
{
    QString socket;
    int port = 0;
};

// The state file that the server's start script wrote into the run's state folder.
ServerState serverState(Backend backend, bool lowerCaseServer)
{
    // Read on every call and never cached, so serverPort and writeAlias each reopen the state
    // file. An unset variable gives an empty folder, which is rejected below without any read.
    const QString folder = qEnvironmentVariable("SHELVIX_DB_STATE");
    // The lower-case MariaDB server has its own state file; the flag plays no part for PostgreSQL.
    const QString name = backend == Backend::PostgreSQL ? QStringLiteral("postgres")
                         : lowerCaseServer              ? QStringLiteral("mariadb-lower")
                                                        : QStringLiteral("mariadb");
    QFile file(folder + QLatin1Char('/') + name + QStringLiteral(".env"));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            "no " + name.toStdString() +
            " test server: run the tests through ctest, whose fixtures start the servers "
            "(SHELVIX_DB_STATE names their state folder)");
    ServerState state;
    // Lines have the form KEY=value and the prefix lengths (7 and 5) are cut off, so "PORT=5433"
    // gives 5433. Other lines are skipped, and a later line with the same key wins.
    for (const QByteArray& line : file.readAll().split('\n')) {
        if (line.startsWith("SOCKET="))
            state.socket = QString::fromUtf8(line.mid(7));
        else if (line.startsWith("PORT="))
            state.port = line.mid(5).toInt();
    }
    // A missing PORT line, or a value that toInt cannot read, leaves 0 and ends here; a missing
    // SOCKET is not checked.
    if (state.port <= 0)
        throw std::runtime_error("the test server's state file names no port");
    return state;
}

// Runs sql on a short-lived connection set up by configure.
template <class Configure>
void runOnce(const QString& driver, Configure configure, const QString& sql,
             const QVariantList& values = {})
{
    // A fresh UUID name keeps each call's connection apart from every other one in Qt's
    // process-wide connection registry.
    const QString name = QUuid::createUuid().toString();
    {
        // The inner scope destroys the QSqlDatabase and QSqlQuery handles before removeDatabase
        // runs, which Qt expects of a connection it removes.
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, name);
        configure(database);
        if (!database.open())
            throw std::runtime_error("test database: " + database.lastError().text().toStdString());
        QSqlQuery query(database);
        bool done = false;
        // Without values the statement runs as is. With values it is prepared and each value is
        // bound to the next positional placeholder, so their order must match the ? marks. A
        // failed prepare leaves done false and reports the query's error.
        if (values.isEmpty()) {
            done = query.exec(sql);
        } else if (query.prepare(sql)) {
            for (const QVariant& value : values)
                query.addBindValue(value);
            done = query.exec();
        }
        if (!done)
            throw std::runtime_error("test database: " + sql.toStdString() + ": " +
                                     query.lastError().text().toStdString());
        // Releases the result set before the connection closes.
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// Qt's driver names for the three backends; the empty fallback is reached only by a value outside
// the enum.
QString driverOf(Backend backend)
{
    switch (backend) {
    case Backend::SQLite:
        return QStringLiteral("QSQLITE");
    case Backend::PostgreSQL:
        return QStringLiteral("QPSQL");
    case Backend::MariaDB:
        return QStringLiteral("QMYSQL");
    }
    return QString();
}

} // namespace

// The names the parameterised suites append to test names (…/PostgreSQL); "?" only for a value
// outside the enum.
const char* PosTestDatabase::backendName(Backend backend)
{
    switch (backend) {
    case Backend::SQLite:
        return "SQLite";
    case Backend::PostgreSQL:
        return "PostgreSQL";
    case Backend::MariaDB:
        return "MariaDB";
    }
    return "?";
}

// GoogleTest finds this by argument-dependent lookup in the enum's namespace, so messages print
// SQLite rather than a raw number.
void PrintTo(PosTestDatabase::Backend backend, std::ostream* os)
{
    *os << PosTestDatabase::backendName(backend);
}

// Throws std::runtime_error when the state file is missing or names no port.
int PosTestDatabase::serverPort() const
{
    return serverState(m_backend, m_lowerCaseServer).port;
}

void PosTestDatabase::execAsServerAdmin(Backend backend, const QString& sql, bool lowerCaseServer)
{
    // The state is read before connecting, so a missing server fails here with serverState's
    // message.
    const ServerState state = serverState(backend, lowerCaseServer);
    runOnce(
        driverOf(backend),
        [&](QSqlDatabase& database) {
            // PostgreSQL connects as the postgres role to the maintenance database postgres, with
            // the socket value given as the host and the port picking the server behind it.
            if (backend == Backend::PostgreSQL) {
                database.setHostName(state.socket);
                database.setPort(state.port);
                database.setDatabaseName(QStringLiteral("postgres"));
                database.setUserName(QStringLiteral("postgres"));
            } else {
                // The administrator logs in through the server's socket only.
                database.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + state.socket);
                // Neither administrator login sets a password.
                database.setUserName(QStringLiteral("root"));
            }
        },
        sql);
}

void PosTestDatabase::execAsServerAdmin(const QString& sql) const
{
    execAsServerAdmin(m_backend, sql, m_lowerCaseServer);
}

PosTestDatabase::PosTestDatabase(Backend backend, int items, bool lowerCaseServer)
    : m_backend(backend), m_lowerCaseServer(lowerCaseServer)
{
    // One date for the whole build, handed to whichever maker runs.
    const QDate today = QDate::currentDate();
    // SQLite needs no server: the file lives in the temporary folder and nothing is created
    // elsewhere, so the destructor has nothing to drop.
    if (backend == Backend::SQLite) {
        m_sqliteFile = m_folder.filePath(QStringLiteral("pos.sqlite"));
        PosDatabaseMaker::makeSqlite(m_sqliteFile, items, today);
        writeAlias();
        return;
    }
    // Read first, so that without a server the constructor throws before any database name is
    // chosen.
    const int port = serverPort();
    // Id128 gives 32 hex digits without braces or hyphens, so the name is a plain identifier that
    // no parallel test shares and that needs no quoting below.
    m_databaseName = QStringLiteral("pos_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
    // Keyword=value settings for a TCP connection to the loopback address as the owner role,
    // handed to the maker that fills the database.
    const QString conninfo =
        QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=KZTDBA password=%3")
            .arg(QString::number(port), m_databaseName, QLatin1String(Password));
    // The administrator creates the database; the maker then fills it as its owner.
    if (backend == Backend::PostgreSQL) {
        // The role is quoted because PostgreSQL folds unquoted names to lower case and this role's
        // name is upper case.
        execAsServerAdmin(
            QStringLiteral("CREATE DATABASE %1 OWNER \"KZTDBA\"").arg(m_databaseName));
        PosDatabaseMaker::makePostgres(conninfo, items, today);
    } else {
        // A case-insensitive default collation, as store servers usually have.
        execAsServerAdmin(QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE "
                                         "utf8mb4_general_ci")
                              .arg(m_databaseName));
        PosDatabaseMaker::makeMySql(conninfo, items, today);
    }
    writeAlias();
}

PosTestDatabase::~PosTestDatabase()
{
    // Only a server database that was named needs dropping; SQLite's file goes with the temporary
    // folder.
    if (m_backend != Backend::SQLite && !m_databaseName.isEmpty()) {
        try {
            // FORCE ends any session still open on the PostgreSQL database, without which the drop
            // would fail. IF EXISTS keeps a drop of an already missing database from failing.
            execAsServerAdmin(
                m_backend == Backend::PostgreSQL
                    ? QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_databaseName)
                    : QStringLiteral("DROP DATABASE IF EXISTS %1").arg(m_databaseName));
        } catch (const std::exception& error) {
            // A throwing destructor would end the program, so the failure is recorded as a
            // non-fatal test failure instead.
            ADD_FAILURE() << error.what();
        }
    }
}

void PosTestDatabase::writeAlias(const QMap<QString, QString>& changes)
{
    // Collected in a map first so that changes can override or remove defaults before anything is
    // written.
    QMap<QString, QString> keys;
    switch (m_backend) {
    case Backend::SQLite:
        keys.insert(QStringLiteral("DRIVER"), QStringLiteral("SQLITE"));
        // SQLite's entry names the file by its bare name only.
        keys.insert(QStringLiteral("DATABASE"), QStringLiteral("pos.sqlite"));
        break;
    case Backend::PostgreSQL:
    case Backend::MariaDB:
        keys.insert(QStringLiteral("DRIVER"), m_backend == Backend::PostgreSQL
                                                  ? QStringLiteral("POSTGRESQL")
                                                  : QStringLiteral("MYSQL"));
        keys.insert(QStringLiteral("DATABASE"), m_databaseName);
        keys.insert(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
        // Rereads the state file for the current port.
        keys.insert(QStringLiteral("PORT"), QString::number(serverPort()));
        keys.insert(QStringLiteral("CONNECT TIMEOUT"), QStringLiteral("3"));
        break;
    }
    keys.insert(QStringLiteral("PASSWORD"), QLatin1String(Password));
    // For example, {"PORT", "1"} replaces the port, {"PASSWORD", ""} removes the password key, and
    // an unknown key with a value is added.
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isEmpty())
            keys.remove(it.key());
        else
            keys.insert(it.key(), it.value());
    }
    const QString file = m_folder.filePath(QLatin1String(platform::DatabaseAlias::FileName));
    // Removing the old file first means no key from an earlier writeAlias call survives into this
    // one.
    QFile::remove(file);
    // Private from the start, as the program wants a file that holds a password.
    test::TestFiles::write(file, QByteArray());
    // Permissions are narrowed while the file is still empty, so the password is only ever written
    // into an owner-only file.
    QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    platform::IniFile aliases(file);
    // Every key goes into one section, in the map's sorted key order.
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        aliases.writeString(QStringLiteral("QuarvoApp"), it.key(), it.value());
}

void PosTestDatabase::exec(const QString& sql, const QVariantList& values)
{
    // SQLite statements run straight on the file, with no role or password.
    if (m_backend == Backend::SQLite) {
        runOnce(
            QStringLiteral("QSQLITE"),
            [&](QSqlDatabase& database) { database.setDatabaseName(m_sqliteFile); }, sql, values);
        return;
    }
    // Server statements connect over TCP as the owner role, the same account the alias file
    // describes.
    const int port = serverPort();
    runOnce(
        driverOf(m_backend),
        [&](QSqlDatabase& database) {
            database.setHostName(QStringLiteral("127.0.0.1"));
            database.setPort(port);
            database.setDatabaseName(m_databaseName);
            database.setUserName(QStringLiteral("KZTDBA"));
            database.setPassword(QLatin1String(Password));
        },
        sql, values);
}

} // namespace shelvix::test
