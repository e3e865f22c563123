#include "platform/data/SqlReadAhead.h"

#include <QAtomicInt>
#include <QSqlDatabase>
#include <QSqlQuery>

namespace shelvix::platform {

namespace {

QString uniqueName(const QString& source)
{
    static QAtomicInt counter;
    return QStringLiteral("%1-ahead#%2")
        .arg(source, QString::number(counter.fetchAndAddRelaxed(1) + 1));
}

} // namespace

bool SqlReadAhead::pays(const SqlConnection& connection)
{
    // PostgreSQL and SQLite read through the system's file cache, which holds the pages once
    // read; a second connection would only add work on the same cores.
    return connection.isOpen() && connection.dialect().kind() == SqlDialect::Kind::MySQL;
}

SqlReadAhead::SqlReadAhead(const SqlConnection& connection)
    : m_source(connection.connectionName()), m_name(uniqueName(m_source))
{
    m_thread = std::thread([this] { work(); });
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return m_made; });
}

SqlReadAhead::~SqlReadAhead()
{
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_all();
    m_thread.join();
}

void SqlReadAhead::request(const QString& sql, const QStringList& values, const QString& then)
{
    {
        const std::lock_guard lock(m_mutex);
        m_sql = sql;
        m_values = values;
        m_then = then;
        m_pending = true;
    }
    m_wake.notify_all();
}

void SqlReadAhead::waitUntilIdle()
{
    std::unique_lock lock(m_mutex);
    m_idle.wait(lock, [this] { return !m_pending && !m_busy; });
}

int SqlReadAhead::statementsRun() const
{
    const std::lock_guard lock(m_mutex);
    return m_run;
}

void SqlReadAhead::work()
{
    // The connection lives and dies in this thread, as the drivers require. Its driver is made
    // while the constructor waits and ends while the destructor does: the MySQL driver counts
    // its connections in a plain variable.
    QSqlDatabase database = QSqlDatabase::cloneDatabase(m_source, m_name);
    {
        const std::lock_guard lock(m_mutex);
        m_made = true;
    }
    m_idle.notify_all();
    // A connection that cannot be made reads nothing; the program's own connection says why.
    database.open();
    for (;;) {
        QString sql;
        QStringList values;
        QString then;
        {
            std::unique_lock lock(m_mutex);
            m_busy = false;
            m_idle.notify_all();
            m_wake.wait(lock, [this] { return m_stop || m_pending; });
            if (m_stop)
                break;
            sql = std::move(m_sql);
            values = std::move(m_values);
            then = std::move(m_then);
            m_pending = false;
            m_busy = true;
        }
        if (!database.isOpen())
            continue;
        int done = 0;
        {
            QSqlQuery query(database);
            query.setForwardOnly(true);
            const auto run = [&](const QString& text, const QStringList& bound) {
                if (!query.prepare(text))
                    return false;
                for (const QString& value : bound)
                    query.addBindValue(value);
                // The server has read every row once the statement returns.
                return query.exec();
            };
            if (run(sql, values)) {
                ++done;
                QStringList keys;
                while (!then.isEmpty() && query.next())
                    keys.append(query.value(0).toString());
                if (!keys.isEmpty()) {
                    QStringList placeholders;
                    placeholders.fill(QStringLiteral("?"), keys.size());
                    if (run(then.arg(placeholders.join(QStringLiteral(", "))), keys))
                        ++done;
                }
            }
        }
        if (done > 0) {
            const std::lock_guard lock(m_mutex);
            m_run += done;
        }
    }
    database.close();
    database = QSqlDatabase();
    QSqlDatabase::removeDatabase(m_name);
}

} // namespace shelvix::platform
