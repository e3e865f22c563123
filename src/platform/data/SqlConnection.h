#pragma once

#include "platform/data/DatabaseAlias.h"
#include "platform/data/ServerTableNames.h"
#include "platform/data/SqlDialect.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

class QSqlQuery;
class QSqlError;

namespace shelvix::platform {

// Something that holds prepared statements on a connection; they are given up before the
// connection closes and made again on the next use.
class SqlStatementOwner
{
public:
    virtual void releaseStatements() = 0;

protected:
    ~SqlStatementOwner() = default;
};

// The connection to the POS database through a database alias. It never asks for credentials:
// the user name is its own parameter, the password comes from the alias. A connection that the
// server has dropped is made again on the next use.
class SqlConnection
{
public:
    // componentName names the connection in messages ("Database1").
    explicit SqlConnection(QString componentName);
    ~SqlConnection();
    SqlConnection(const SqlConnection&) = delete;
    SqlConnection& operator=(const SqlConnection&) = delete;

    void setAliasName(const QString& alias) { m_aliasName = alias; }
    const QString& aliasName() const { return m_aliasName; }
    // The folder that holds the alias file.
    void setProgramFolder(const QString& folder) { m_programFolder = folder; }
    // The "USER NAME" parameter; when empty the alias's own user name is used.
    void setUserName(const QString& userName) { m_userName = userName; }

    // Reads the alias and connects. Throws DatabaseError with the alias and the driver's reason.
    void open();
    void close();
    bool isOpen() const { return m_open; }

    const QString& componentName() const { return m_componentName; }
    // The name of the live connection among the program's QSqlDatabase connections.
    const QString& connectionName() const { return m_connectionName; }
    const SqlDialect& dialect() const { return m_dialect; }
    // The live connection; valid only while open.
    QSqlDatabase database() const { return m_database; }

    // The table's name, and the program's SQL text, with table names spelled as the server
    // spells them (see ServerTableNames); unchanged for servers that ignore their case.
    QString serverTableName(const QString& table) const { return m_tableNames.resolve(table); }
    QString withServerTableNames(const QString& sql) const { return m_tableNames.rewrite(sql); }

    // Runs attempt, which returns false and sets error when its statement failed. When the
    // failure came from a lost connection, connects again and runs attempt once more. Throws
    // DatabaseError "<context>: <reason>" when it still fails.
    void run(const QString& context, const std::function<bool(QSqlError& error)>& attempt);

    // Runs a one-off SELECT through run(), its values bound in order (only ever values), and
    // hands the forward-only result to read once the statement has succeeded.
    void select(const QString& context, const QString& sql, const QStringList& values,
                const std::function<void(QSqlQuery& result)>& read);

    void addStatementOwner(SqlStatementOwner* owner);
    void removeStatementOwner(SqlStatementOwner* owner);

    // The driver's text of error, with the password (should a driver ever repeat it) masked.
    QString describe(const QSqlError& error) const;

private:
    void connect();
    void disconnect();
    bool isAlive();
    QString masked(const QString& text) const;

    QString m_componentName;
    QString m_connectionName;
    QString m_aliasName;
    QString m_programFolder;
    QString m_userName;
    std::optional<DatabaseAlias> m_alias;
    SqlDialect m_dialect = SqlDialect::forDriver(QString());
    QSqlDatabase m_database;
    ServerTableNames m_tableNames;
    bool m_open = false;
    QList<SqlStatementOwner*> m_owners;
};

} // namespace shelvix::platform
