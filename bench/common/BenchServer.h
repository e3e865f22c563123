#pragma once

#include <QString>
#include <QStringList>
#include <map>

class QTextStream;

namespace shelvix::bench {

// A database server for a benchmark run (PostgreSQL or MariaDB), started on loopback in a folder
// of the run by the test support scripts (tests/support/postgres-start, mariadb-start), as the
// tests start theirs, and the POS databases the benchmarks generate on it.
namespace BenchServer {

struct Server
{
    QString backend; // "postgres" or "mariadb", as the benchmarks' --backends name them
    QString stateDir;
    int port = 0;
    QString socket;
};

// Whether a --backends name is a server this module starts.
bool isServer(const QString& backend);

// Starts the server with its state under work/BACKEND; ends the process when it cannot.
Server start(const QString& work, const QString& backend);
void stop(const Server& server);

// The servers among a run's backends, started for the run and stopped when it ends.
class Servers
{
public:
    Servers(const QString& work, const QStringList& backends);
    ~Servers();
    Servers(const Servers&) = delete;
    Servers& operator=(const Servers&) = delete;

    // The server of the backend, nullptr for a backend that is no server.
    const Server* of(const QString& backend) const;

private:
    std::map<QString, Server> m_servers;
};

// Creates the database name on the server anew, fills it with items, lets the server settle
// after the bulk load as a store's database would have, and writes the alias file of folder
// naming it. Prints the time it took to out.
void makeDatabase(const Server& server, const QString& name, int items, const QString& folder,
                  QTextStream& out);

} // namespace BenchServer

} // namespace shelvix::bench
