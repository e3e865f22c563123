/*
 * Starts a PostgreSQL server for a benchmark and runs administrator statements on it. startServer
 * runs tests/support/postgres-start on work/postgres and takes the port and socket from the
 * postgres.env the script leaves there. runAdmin needs that Server, since it connects through the
 * socket as the postgres user.
 */
#include "BenchPostgres.h"

#include <QFile>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace BenchPostgres {

void runAdmin(const Server& server, const QString& database, const QString& sql)
{
    {
        QSqlDatabase db =
            QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        // The socket path goes in as the host, which libpq reads as the directory of a Unix
        // socket; the port picks the socket file in it.
        db.setHostName(server.socket);
        db.setPort(server.port);
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("postgres"));
        if (!db.open())
            qFatal("admin connection: %s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
    // Runs after the block has destroyed the connection and the query, so no copy of the admin
    // connection is left and the name is free for the next call.
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
}

Server startServer(const QString& work)
{
    Server server;
    server.stateDir = work + QStringLiteral("/postgres");
    if (QProcess::execute(QStringLiteral(SHELVIX_SOURCE_DIR "/tests/support/postgres-start"),
                          {server.stateDir}) != 0)
        qFatal("the PostgreSQL server did not start");
    QFile state(server.stateDir + QStringLiteral("/postgres.env"));
    state.open(QIODevice::ReadOnly);
    // A line PORT=5433 gives port 5433; if the file could not be opened nothing is read, leaving
    // port 0 and an empty socket.
    for (const QByteArray& line : state.readAll().split('\n')) {
        if (line.startsWith("PORT="))
            server.port = line.mid(5).toInt();
        if (line.startsWith("SOCKET="))
            server.socket = QString::fromUtf8(line.mid(7));
    }
    return server;
}

} // namespace BenchPostgres
