#pragma once

#include <QMap>
#include <QSqlDatabase>
#include <QString>
#include <QTemporaryDir>

// A program folder with a freshly generated POS database and the alias file that names it, on
// SQLite or on the PostgreSQL server that the test run started (tests/support/postgres-start).
// The PostgreSQL database is dropped again at the end.
class PosTestDatabase
{
public:
    enum class Backend
    {
        SQLite,
        PostgreSQL
    };

    static constexpr const char* Password = "quodvelin"; // the test role's password

    explicit PosTestDatabase(Backend backend, int items = 60);
    ~PosTestDatabase();
    PosTestDatabase(const PosTestDatabase&) = delete;
    PosTestDatabase& operator=(const PosTestDatabase&) = delete;

    Backend backend() const { return m_backend; }
    QString programFolder() const { return m_folder.path(); }

    // Writes the alias file; entries override or (with an empty value) remove its keys.
    void writeAlias(const QMap<QString, QString>& changes = {});

    // Runs a statement as the database's owner (to change the schema or add rows).
    void exec(const QString& sql);

    // For PostgreSQL: runs a statement as the server's superuser on the maintenance database.
    static void execAsServerAdmin(const QString& sql);
    QString databaseName() const { return m_databaseName; }

    // The PostgreSQL server's port on 127.0.0.1. Fails the test when no server was started.
    static int postgresPort();

    static const char* backendName(Backend backend);

private:
    Backend m_backend;
    QTemporaryDir m_folder;
    QString m_databaseName; // PostgreSQL
    QString m_sqliteFile;
};

void PrintTo(PosTestDatabase::Backend backend, std::ostream* os);
