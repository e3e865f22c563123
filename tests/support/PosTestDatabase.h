#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>
#include <QVariantList>

namespace shelvix::test {

// A program folder with a freshly generated POS database and the alias file that names it, on
// SQLite or on the PostgreSQL or MariaDB server that the test run started
// (tests/support/postgres-start, mariadb-start). A server database is dropped again at the end.
class PosTestDatabase
{
public:
    enum class Backend
    {
        SQLite,
        PostgreSQL,
        MariaDB
    };

    // Every backend, for test tables that run on each.
    static constexpr Backend All[] = {Backend::SQLite, Backend::PostgreSQL, Backend::MariaDB};
    // The servers only.
    static constexpr Backend Servers[] = {Backend::PostgreSQL, Backend::MariaDB};

    static constexpr const char* Password = "quodvelin"; // the test role's password

    // lowerCaseServer: on MariaDB, the second server, which keeps table names in lower case
    // (lower_case_table_names=1); tests that start it (mariadb-start --lower-case-table-names)
    // ask for it.
    explicit PosTestDatabase(Backend backend, int items = 60, bool lowerCaseServer = false);
    ~PosTestDatabase();
    PosTestDatabase(const PosTestDatabase&) = delete;
    PosTestDatabase& operator=(const PosTestDatabase&) = delete;

    Backend backend() const { return m_backend; }
    QString programFolder() const { return m_folder.path(); }

    // Writes the alias file; entries override or (with an empty value) remove its keys.
    void writeAlias(const QMap<QString, QString>& changes = {});

    // Runs a statement as the database's owner (to change the schema or add rows), with values
    // bound to its placeholders in order.
    void exec(const QString& sql, const QVariantList& values = {});

    // Runs a statement as the server's administrator (PostgreSQL: on the maintenance database).
    void execAsServerAdmin(const QString& sql) const;
    static void execAsServerAdmin(Backend backend, const QString& sql,
                                  bool lowerCaseServer = false);
    QString databaseName() const { return m_databaseName; }

    // The server's port on 127.0.0.1. Fails the test when no server was started.
    int serverPort() const;

    static const char* backendName(Backend backend);

private:
    Backend m_backend;
    bool m_lowerCaseServer = false;
    QTemporaryDir m_folder;
    QString m_databaseName; // PostgreSQL
    QString m_sqliteFile;
};

void PrintTo(PosTestDatabase::Backend backend, std::ostream* os);

} // namespace shelvix::test
