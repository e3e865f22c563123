/*
 * Starts and stops the PostgreSQL and MariaDB servers a benchmark names, and builds its POS
 * database on one of them. start runs tests/support/BACKEND-start on work/BACKEND and reads the
 * port and socket from the BACKEND.env it leaves. Servers starts each server name in the backend
 * list and stops each on destruction. makeDatabase needs a started Server: it recreates the
 * database over the administrator's socket, fills it over TCP on the port, then rewrites the
 * folder's alias file to name it.
 */
#include "common/BenchServer.h"

#include "common/BenchAlias.h"
#include "platform/ini/IniFile.h"
#include "tool/PosDatabaseMaker.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>

namespace shelvix::bench {

namespace BenchServer {

namespace {

const QString Password = QStringLiteral("quodvelin"); // the test servers' KZTDBA password

bool postgres(const Server& server)
{
    return server.backend == QLatin1String("postgres");
}

// Runs one statement as the server's administrator; ends the process on failure.
void runAdmin(const Server& server, const QString& database, const QString& sql)
{
    {
        // The same connection name "admin" is added anew on every call, which works because the
        // end of the call removes it.
        QSqlDatabase db = QSqlDatabase::addDatabase(postgres(server) ? QStringLiteral("QPSQL")
                                                                     : QStringLiteral("QMYSQL"),
                                                    QStringLiteral("admin"));
        // PostgreSQL: the socket path is given as the host, which libpq takes as a socket
        // directory; database chooses where the statement runs.
        if (postgres(server)) {
            db.setHostName(server.socket);
            db.setPort(server.port);
            db.setDatabaseName(database);
            db.setUserName(QStringLiteral("postgres"));
        } else {
            // MariaDB: the socket goes in as a connect option and no database is chosen, so
            // database is ignored and statements run at server level.
            db.setConnectOptions(QStringLiteral("UNIX_SOCKET=") + server.socket);
            db.setUserName(QStringLiteral("root"));
        }
        if (!db.open())
            qFatal("admin connection: %s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
}

QString script(const Server& server, const char* action)
{
    return QStringLiteral(SHELVIX_SOURCE_DIR "/tests/support/%1-%2")
        .arg(server.backend, QLatin1String(action));
}

} // namespace

bool isServer(const QString& backend)
{
    return backend == QLatin1String("postgres") || backend == QLatin1String("mariadb");
}

Server start(const QString& work, const QString& backend)
{
    Server server;
    server.backend = backend;
    server.stateDir = work + QLatin1Char('/') + backend;
    if (QProcess::execute(script(server, "start"), {server.stateDir}) != 0)
        qFatal("the %s server did not start", qPrintable(backend));
    // For postgres this is work/postgres/postgres.env. A line PORT=5433 sets port 5433 and SOCKET=
    // the socket path, and other lines are skipped. An unreadable file leaves port 0 and an empty
    // socket.
    QFile state(server.stateDir + QLatin1Char('/') + backend + QStringLiteral(".env"));
    state.open(QIODevice::ReadOnly);
    for (const QByteArray& line : state.readAll().split('\n')) {
        if (line.startsWith("PORT="))
            server.port = line.mid(5).toInt();
        if (line.startsWith("SOCKET="))
            server.socket = QString::fromUtf8(line.mid(7));
    }
    return server;
}

void stop(const Server& server)
{
    QProcess::execute(script(server, "stop"), {server.stateDir});
}

Servers::Servers(const QString& work, const QStringList& backends)
{
    for (const QString& backend : backends)
        if (isServer(backend))
            m_servers.emplace(backend, start(work, backend));
}

Servers::~Servers()
{
    for (const auto& [backend, server] : m_servers)
        stop(server);
}

const Server* Servers::of(const QString& backend) const
{
    const auto it = m_servers.find(backend);
    return it == m_servers.end() ? nullptr : &it->second;
}

void makeDatabase(const Server& server, const QString& name, int items, const QString& folder,
                  QTextStream& out)
{
    QElapsedTimer timer;
    timer.start();
    const QString conninfo =
        QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=KZTDBA password=%3")
            .arg(QString::number(server.port), name, Password);
    if (postgres(server)) {
        // Connected to the "postgres" database, since a database cannot be dropped over a
        // connection to itself; name is inserted unquoted, e.g. changes_1000000.
        runAdmin(server, QStringLiteral("postgres"),
                 QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        runAdmin(server, QStringLiteral("postgres"),
                 QStringLiteral("CREATE DATABASE %1 OWNER \"KZTDBA\"").arg(name));
        PosDatabaseMaker::makePostgres(conninfo, items, QDate::currentDate());
        // Statistics, visibility map and dirty pages settled, as in a store's database.
        runAdmin(server, name, QStringLiteral("VACUUM ANALYZE"));
        // VACUUM ANALYZE and CHECKPOINT run connected to name itself, as VACUUM works only on its
        // connection's database; the checkpoint writes out the pages the load dirtied.
        runAdmin(server, name, QStringLiteral("CHECKPOINT"));
    } else {
        runAdmin(server, QString(), QStringLiteral("DROP DATABASE IF EXISTS %1").arg(name));
        runAdmin(server, QString(),
                 QStringLiteral("CREATE DATABASE %1 CHARACTER SET utf8mb4 COLLATE "
                                "utf8mb4_general_ci")
                     .arg(name));
        // The generator analyses every table when it has filled them.
        PosDatabaseMaker::makeMySql(conninfo, items, QDate::currentDate());
    }
    // The time covers drop, create, fill and settling, not the alias file written below.
    out << "  generated " << server.backend << " database " << name << " in "
        << timer.elapsed() / 1000.0 << " s\n";

    platform::IniFile aliases(newAliasFile(folder));
    const QString alias = QStringLiteral("QuarvoApp");
    aliases.writeString(alias, QStringLiteral("DRIVER"),
                        postgres(server) ? QStringLiteral("POSTGRESQL") : QStringLiteral("MYSQL"));
    aliases.writeString(alias, QStringLiteral("DATABASE"), name);
    aliases.writeString(alias, QStringLiteral("HOST"), QStringLiteral("127.0.0.1"));
    aliases.writeString(alias, QStringLiteral("PORT"), QString::number(server.port));
    aliases.writeString(alias, QStringLiteral("PASSWORD"), Password);
}

} // namespace BenchServer

} // namespace shelvix::bench
