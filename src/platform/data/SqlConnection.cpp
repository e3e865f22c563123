/*
 * Wraps one named QSqlDatabase connection for a component, opened from a database alias. open
 * loads the alias and dialect once and connects; close releases statements and drops the Qt
 * connection and the alias. run is the path every query takes: it reconnects a connection marked
 * closed, makes one attempt, and on failure probes the server and, when it is gone, reconnects and
 * retries once. Statement owners are told to release their statements before each disconnect, and
 * error texts are masked of the alias password.
 */
#include "platform/data/SqlConnection.h"

#include "platform/data/PasswordMask.h"
#include "platform/errors/AppError.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace shelvix::platform {

namespace {

QString uniqueConnectionName(const QString& component)
{
    // The counter is atomic and shared by every connection in the process, so names such as
    // "component#1" and "component#2" differ even when one component opens two connections.
    static QAtomicInt counter;
    return QStringLiteral("%1#%2").arg(component,
                                       QString::number(counter.fetchAndAddRelaxed(1) + 1));
}

// The driver options that bound the wait for an unreachable server.
QString timeoutOptions(const QString& driver, int seconds)
{
    if (driver == QLatin1String("QPSQL"))
        return QStringLiteral("connect_timeout=%1").arg(seconds);
    if (driver == QLatin1String("QODBC"))
        return QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1")
            .arg(seconds);
    if (driver == QLatin1String("QMYSQL"))
        return QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=%1").arg(seconds);
    // SQLite gets no timeout option, having no server to wait for.
    return QString();
}

} // namespace

SqlConnection::SqlConnection(QString componentName)
    : m_componentName(std::move(componentName)),
      m_connectionName(uniqueConnectionName(m_componentName))
{
}

SqlConnection::~SqlConnection()
{
    // Closing in the destructor releases statements and removes the named connection from Qt's
    // registry.
    close();
}

void SqlConnection::open()
{
    // An open connection keeps its alias; the file is read again only after close.
    if (m_open)
        return;
    m_alias = DatabaseAlias::load(m_programFolder, m_aliasName);
    m_dialect = SqlDialect::forDriver(m_alias->driver);
    connect();
}

void SqlConnection::close()
{
    disconnect();
    m_alias.reset();
}

void SqlConnection::connect()
{
    const DatabaseAlias& alias = *m_alias;
    const QString where = QStringLiteral("%1: cannot connect to database alias %2 (%3)")
                              .arg(m_componentName, alias.name, alias.driver);
    // Checked before addDatabase, so a missing driver or SQLite file adds no entry to Qt's
    // connection registry.
    if (!QSqlDatabase::isDriverAvailable(alias.driver))
        throw DatabaseError(QStringLiteral("%1: the database driver is not installed").arg(where));
    if (alias.driver == QLatin1String("QSQLITE") && !QFileInfo(alias.database).isFile())
        throw DatabaseError(
            QStringLiteral("%1: the database file %2 does not exist")
                .arg(where, alias.database.isEmpty() ? QStringLiteral("(none)") : alias.database));

    m_database = QSqlDatabase::addDatabase(alias.driver, m_connectionName);
    m_database.setDatabaseName(alias.database);
    if (!alias.host.isEmpty())
        m_database.setHostName(alias.host);
    if (alias.port > 0)
        m_database.setPort(alias.port);
    // A user name set on the connection wins over the alias's; the password always comes from the
    // alias.
    m_database.setUserName(m_userName.isEmpty() ? alias.userName : m_userName);
    m_database.setPassword(alias.password);

    QStringList options;
    if (alias.driver == QLatin1String("QSQLITE"))
        options << QStringLiteral("QSQLITE_OPEN_READONLY"); // read only; never creates a file
    const QString timeout = timeoutOptions(alias.driver, alias.connectTimeout);
    if (!timeout.isEmpty())
        options << timeout;
    if (!alias.options.isEmpty())
        options << alias.options;
    // Options are joined with ';': the SQLite read-only flag, then the timeout, then the alias's
    // own OPTIONS, e.g. "MYSQL_OPT_CONNECT_TIMEOUT=5" followed by those options.
    m_database.setConnectOptions(options.join(QLatin1Char(';')));

    if (!m_database.open()) {
        // The error is described while the handle is still set, then the handle is cleared before
        // removeDatabase, because Qt removes a connection cleanly only when no handle still refers
        // to it.
        const QString reason = describe(m_database.lastError());
        m_database = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
        throw DatabaseError(QStringLiteral("%1: %2").arg(where, reason));
    }
    // MySQL and MariaDB compare table names by letter case where the server's files do.
    m_tableNames = m_dialect.kind() == SqlDialect::Kind::MySQL
                       ? ServerTableNames(m_database.tables(QSql::AllTables))
                       : ServerTableNames();
    // Set only after a successful open, so when connect throws, the next run tries to connect
    // again.
    m_open = true;
}

void SqlConnection::disconnect()
{
    // Owners release their statements first, while the database is still open.
    for (SqlStatementOwner* owner : std::as_const(m_owners))
        owner->releaseStatements();
    if (m_database.isValid())
        m_database.close();
    m_database = QSqlDatabase();
    // The contains check keeps disconnect harmless when nothing was added, as after a failed
    // connect or on a second close.
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
    m_open = false;
}

bool SqlConnection::isAlive()
{
    if (!m_open || !m_database.isOpen())
        return false;
    QSqlQuery probe(m_database);
    probe.setForwardOnly(true);
    // Probes with a real query, since isOpen alone does not show a server that went away.
    return probe.exec(QStringLiteral("SELECT 1")) && probe.next();
}

void SqlConnection::run(const QString& context,
                        const std::function<bool(QSqlError& error)>& attempt)
{
    // Without a loaded alias the connection was never opened or has been closed, which is reported
    // as a closed dataset.
    if (!m_alias)
        throw DatabaseError::closedDataset();
    if (!m_open)
        connect(); // a connection lost earlier; throws while the server is away
    QSqlError error;
    if (attempt(error))
        return;
    // A failure on a live connection is the statement's own error and is thrown without a retry.
    if (!isAlive()) {
        disconnect();
        connect();
        // There is only one retry; if it fails, the thrown error is the second attempt's, since
        // attempt writes into the same error.
        if (attempt(error))
            return;
    }
    throw DatabaseError(QStringLiteral("%1: %2").arg(context, describe(error)));
}

void SqlConnection::select(const QString& context, const QString& sql, const QStringList& values,
                           const std::function<void(QSqlQuery& result)>& read)
{
    run(context, [&](QSqlError& error) {
        QSqlQuery query(m_database);
        query.setForwardOnly(true);
        bool done = false;
        // Without values the text runs directly; with values it is prepared and the values bound
        // in order as positional parameters, all as text.
        if (values.isEmpty()) {
            done = query.exec(sql);
        } else if (query.prepare(sql)) {
            for (const QString& value : values)
                query.addBindValue(value);
            done = query.exec();
        }
        // A failed prepare also lands here, with error taken from query.lastError.
        if (!done) {
            error = query.lastError();
            return false;
        }
        read(query);
        // finish releases the result set once read has consumed it.
        query.finish();
        return true;
    });
}

void SqlConnection::addStatementOwner(SqlStatementOwner* owner)
{
    // Registering twice keeps one entry, so each owner is released once per disconnect.
    if (!m_owners.contains(owner))
        m_owners.append(owner);
}

void SqlConnection::removeStatementOwner(SqlStatementOwner* owner)
{
    m_owners.removeAll(owner);
}

QString SqlConnection::describe(const QSqlError& error) const
{
    QString text = error.text().trimmed();
    if (text.isEmpty())
        text = QStringLiteral("unknown database error");
    // Every driver text passes through masked, so an echoed password shows as asterisks.
    return masked(text);
}

QString SqlConnection::masked(const QString& text) const
{
    // Before open or after close there is no password to hide, and the text is returned as it is.
    return m_alias ? PasswordMask::masked(text, m_alias->password) : text;
}

} // namespace shelvix::platform
