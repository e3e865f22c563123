#pragma once

#include "platform/data/SqlConnection.h"

#include <QString>
#include <QStringList>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace shelvix::platform {

// Runs SELECTs ahead of the program on a connection and a thread of its own, so that a server
// which reads its table pages from the disk only as a statement reaches them, one at a time, has
// them in memory when the program asks for the same rows a moment later (MariaDB and MySQL:
// InnoDB bypasses the system's file cache). The rows are thrown away: what the program reads is
// always what its own connection answers, and a statement that fails here is simply dropped.
class SqlReadAhead
{
public:
    // Whether reading ahead pays on the connection's server.
    static bool pays(const SqlConnection& connection);

    // Connects as connection does (its alias), in the thread, at once.
    explicit SqlReadAhead(const SqlConnection& connection);
    ~SqlReadAhead();
    SqlReadAhead(const SqlReadAhead&) = delete;
    SqlReadAhead& operator=(const SqlReadAhead&) = delete;

    // Reads the rows of a SELECT (the server's SQL, its values bound in order), then those of
    // then when given: a SELECT whose "%1" becomes the placeholders of "IN (%1)", bound to the
    // texts of the first column of the first one's rows. Replaces a request that has not started
    // yet. Never waits for the server.
    void request(const QString& sql, const QStringList& values, const QString& then = {});

    // Waits until the thread has nothing to do (for the tests).
    void waitUntilIdle();

    // Statements run to the end (for the tests).
    int statementsRun() const;

private:
    void work();

    QString m_source; // the connection to copy
    QString m_name;   // this one's connection
    std::thread m_thread;
    mutable std::mutex m_mutex;
    std::condition_variable m_wake;
    std::condition_variable m_idle;
    bool m_made = false; // the thread has made its connection's driver
    bool m_pending = false;
    bool m_busy = true; // until the thread first waits for a request
    bool m_stop = false;
    QString m_sql;
    QStringList m_values;
    QString m_then;
    int m_run = 0;
};

} // namespace shelvix::platform
