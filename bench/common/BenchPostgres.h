#pragma once

#include <QString>

// A PostgreSQL server for a benchmark run, started on loopback in a folder of the run by the
// test support script (tests/support/postgres-start), as the tests start theirs.
namespace BenchPostgres {

struct Server
{
    QString stateDir;
    int port = 0;
    QString socket;
};

// Starts the server with its state under work/postgres; ends the process when it cannot.
Server startServer(const QString& work);

// Runs one statement as the server's administrator on database; ends the process on failure.
void runAdmin(const Server& server, const QString& database, const QString& sql);

} // namespace BenchPostgres
