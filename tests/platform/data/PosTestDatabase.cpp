/*
 * Builds a throwaway POS database for the tests and writes the alias file that points at it. The
 * database is either an SQLite file in a temporary program folder or a uniquely named database on
 * the PostgreSQL server that the test run started. The server's socket and port come from a state
 * file in the folder named by SHELVIX_PG_STATE, and each statement runs on a connection that
 * runOnce opens and removes again. The constructor creates and fills the database before writing
 * the alias; the destructor drops a PostgreSQL database again.
 */
#include "PosTestDatabase.h"

#include "DatabaseAlias.h"
#include "IniFile.h"
#include "PosDatabaseMaker.h"

#include <QCoreApplication>
#include <QDate>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>
#include <ostream>
#include <stdexcept>

namespace {

struct ServerState
{
    QString socket;
    int port = 0;
};

// Throws std::runtime_error when the variable is unset, the file cannot be opened or no positive
// port is found; lines other than SOCKET= and PORT= are ignored, and a later line with the same
// key wins.
ServerState serverState()
{
    const QString folder = qEnvironmentVariable("SHELVIX_PG_STATE");
    QFile file(folder + QStringLiteral("/postgres.env"));
    if (folder.isEmpty() || !file.open(QIODevice::ReadOnly))
        throw std::runtime_error(
            "no PostgreSQL test server: run the tests through ctest, whose fixture "
            "postgres_start starts one (SHELVIX_PG_STATE names its state folder)");
    ServerState state;
    for (const QByteArray& line : file.readAll().split('\n')) {
        // The mid offsets skip the key and its '=': seven bytes for "SOCKET=" and five for
        // "PORT=".
        if (line.startsWith("SOCKET="))
            state.socket = QString::fromUtf8(line.mid(7));
        else if (line.startsWith("PORT="))
            state.port = line.mid(5).toInt();
    }
    if (state.port <= 0)
        throw std::runtime_error("the PostgreSQL test server's state file names no port");
    return state;
}

// Runs sql on a short-lived connection set up by configure.
template <class Configure>
void runOnce(const QString& driver, Configure configure, const QString& sql)
{
    // A fresh UUID as the connection name keeps this connection apart from any other connection
    // registered with Qt.
    const QString name = QUuid::createUuid().toString();
    {
        // The inner scope destroys the query and the database handle before removeDatabase, so no
        // copy of the connection is still in use when Qt removes it.
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, name);
        configure(database);
        if (!database.open())
            throw std::runtime_error("test database: " + database.lastError().text().toStdString());
        QSqlQuery query(database);
        if (!query.exec(sql))
            throw std::runtime_error("test database: " + sql.toStdString() + ": " +
                                     query.lastError().text().toStdString());
        query.finish();
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

const char* PosTestDatabase::backendName(Backend backend)
{
    return backend == Backend::SQLite ? "SQLite" : "PostgreSQL";
}

// Lets GoogleTest print a Backend parameter by its name in failure messages.
void PrintTo(PosTestDatabase::Backend backend, std::ostream* os)
{
    *os << PosTestDatabase::backendName(backend);
}

int PosTestDatabase::postgresPort()
{
    return serverState().port;
}

// Connects through the socket path, given as the host name, as the postgres superuser on the
// postgres maintenance database, with no password set.
void PosTestDatabase::execAsServerAdmin(const QString& sql)
{
    const ServerState state = serverState();
    runOnce(
        QStringLiteral("QPSQL"),
        [&](QSqlDatabase& database) {
            database.setHostName(state.socket);
            database.setPort(state.port);
            database.setDatabaseName(QStringLiteral("postgres"));
            database.setUserName(QStringLiteral("postgres"));
        },
        sql);
}

PosTestDatabase::PosTestDatabase(Backend backend, int items) : m_backend(backend)
{
    const QDate today = QDate::currentDate();
    if (backend == Backend::SQLite) {
        m_sqliteFile = m_folder.filePath(QStringLiteral("pos.sqlite"));
        PosDatabaseMaker::makeSqlite(m_sqliteFile, items, today);
    } else {
        const int port = postgresPort();
        // Id128 gives 32 hex digits without braces or dashes, so the name works unquoted in the
        // CREATE and DROP statements.
        m_databaseName = QStringLiteral("pos_%1").arg(QUuid::createUuid().toString(QUuid::Id128));
        // The superuser creates the database but the test role owns it, so that role can fill it
        // now and later run exec as owner.
        execAsServerAdmin(
            QStringLiteral("CREATE DATABASE %1 OWNER \"KZTDBA\"").arg(m_databaseName));
        PosDatabaseMaker::makePostgres(
            QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=KZTDBA password=%3")
                .arg(port)
                .arg(m_databaseName, QLatin1String(Password)),
            items, today);
    }
    // The alias file is written only once the database exists and is filled.
    writeAlias();
}

PosTestDatabase::~PosTestDatabase()
{
    // An empty name means no PostgreSQL database was recorded, so there is nothing to drop.
    if (m_backend == Backend::PostgreSQL && !m_databaseName.isEmpty()) {
        try {
            // WITH (FORCE) ends sessions still connected to the database, so they cannot make the
            // drop fail.
            execAsServerAdmin(
                QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(m_databaseName));
        } catch (const std::exception& error) {
            // A failure is reported to the running test instead of leaving the destructor as an
            // exception.
            ADD_FAILURE() << error.what();
        }
    }
}

// Starts from the backend's default keys; a change with an empty value removes its key and any
// other value replaces or adds it, so {"PORT", ""} leaves the PostgreSQL alias without PORT.
void PosTestDatabase::writeAlias(const QMap<QString, QString>& changes)
{
    QMap<QString, QString> keys;
    if (m_backend == Backend::SQLite) {
        keys.insert(QStringLiteral("DRIVER"), QStringLiteral("SQLITE"));
        // The SQLite path is relative, so the alias loader resolves it against the program folder.
        keys.insert(QStringLiteral("DATABASE"), QStringLiteral("pos.sqlite"));
    } else {
        keys.insert(QStringLiteral("DRIVER"), QStringLiteral("POSTGRESQL"));
        keys.insert(QStringLiteral("DATABASE"), m_databaseName);
        keys.insert(QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
        keys.insert(QStringLiteral("PORT"), QString::number(postgresPort()));
        keys.insert(QStringLiteral("CONNECT TIMEOUT"), QStringLiteral("3"));
    }
    keys.insert(QStringLiteral("PASSWORD"), QLatin1String(Password));
    for (auto it = changes.cbegin(); it != changes.cend(); ++it) {
        if (it.value().isEmpty())
            keys.remove(it.key());
        else
            keys.insert(it.key(), it.value());
    }
    const QString file = m_folder.filePath(QLatin1String(DatabaseAlias::FileName));
    // The old file is removed first because IniFile writes change single keys in place, so keys
    // dropped from this map would otherwise survive from an earlier call.
    QFile::remove(file);
    IniFile aliases(file);
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        aliases.writeString(QStringLiteral("QuarvoApp"), it.key(), it.value());
}

void PosTestDatabase::exec(const QString& sql)
{
    // SQLite statements go straight to the file the constructor made.
    if (m_backend == Backend::SQLite) {
        runOnce(
            QStringLiteral("QSQLITE"),
            [&](QSqlDatabase& database) { database.setDatabaseName(m_sqliteFile); }, sql);
        return;
    }
    const int port = postgresPort();
    runOnce(
        QStringLiteral("QPSQL"),
        [&](QSqlDatabase& database) {
            database.setHostName(QStringLiteral("127.0.0.1"));
            database.setPort(port);
            database.setDatabaseName(m_databaseName);
            database.setUserName(QStringLiteral("KZTDBA"));
            database.setPassword(QLatin1String(Password));
        },
        sql);
}
