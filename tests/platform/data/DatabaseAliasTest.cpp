/*
 * Checks how DatabaseAlias::load reads the alias named QuarvoApp from the Aliases.ini file in a
 * program folder. It covers which keys it maps onto the alias fields, how it resolves an SQLite
 * path and defaults the timeout, and which files or values it refuses with a DatabaseError. Each
 * test writes the file into a fresh temporary folder through the fixture, then loads the alias or
 * collects the error text.
 */
#include "platform/data/DatabaseAlias.h"

#include "platform/errors/AppError.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace shelvix::platform {

namespace {

class DatabaseAliasTest : public ::testing::Test
{
protected:
    // The mode is set to owner-only read and write (0600) after writing, so the load's permission
    // check passes unless a test changes the mode itself.
    void give(const QByteArray& text)
    {
        const QString file = dir.filePath(QStringLiteral("Aliases.ini"));
        test::TestFiles::write(file, text);
        QFile::setPermissions(file, QFile::ReadOwner | QFile::WriteOwner);
    }
    // Returns the DatabaseError text, or the marker "<no error>" when the load succeeds, so one
    // string comparison covers both outcomes; each call reloads the file from disk.
    QString loadError()
    {
        try {
            DatabaseAlias::load(dir.path(), QStringLiteral("QuarvoApp"));
        } catch (const DatabaseError& error) {
            return error.message();
        }
        return QStringLiteral("<no error>");
    }

    QTemporaryDir dir;
};

TEST_F(DatabaseAliasTest, ReadsEveryKey)
{
    // The section header is in lower case and follows another section, so the match on the alias
    // name must ignore case and skip [Other]; the DRIVER name PostgreSQL comes back as the Qt
    // driver QPSQL.
    give("[Other]\nDRIVER=ODBC\n[quarvoapp]\nDRIVER=PostgreSQL\nDATABASE=pos\nHOST=db.local\n"
         "PORT=5433\nUSER NAME=someone\nPASSWORD=s3cret\nOPTIONS=sslmode=require\n"
         "CONNECT TIMEOUT=3\n");
    const DatabaseAlias alias = DatabaseAlias::load(dir.path(), QStringLiteral("QuarvoApp"));
    EXPECT_EQ(alias.driver, QStringLiteral("QPSQL"));
    EXPECT_EQ(alias.database, QStringLiteral("pos"));
    EXPECT_EQ(alias.host, QStringLiteral("db.local"));
    EXPECT_EQ(alias.port, 5433);
    EXPECT_EQ(alias.userName, QStringLiteral("someone"));
    EXPECT_EQ(alias.password, QStringLiteral("s3cret"));
    EXPECT_EQ(alias.options, QStringLiteral("sslmode=require"));
    EXPECT_EQ(alias.connectTimeout, 3);
}

TEST_F(DatabaseAliasTest, ASqliteFileIsFoundInTheProgramFolder)
{
    give("[QuarvoApp]\nDRIVER=SQLITE\nDATABASE=data/pos.sqlite\n");
    const DatabaseAlias alias = DatabaseAlias::load(dir.path(), QStringLiteral("QuarvoApp"));
    EXPECT_EQ(alias.driver, QStringLiteral("QSQLITE"));
    // A relative DATABASE path is joined to the program folder passed to load.
    EXPECT_EQ(alias.database, dir.filePath(QStringLiteral("data/pos.sqlite")));
    EXPECT_EQ(alias.connectTimeout, DatabaseAlias::DefaultConnectTimeout);
}

// The alias file holds the password: the owner and the operators' group may read it, others not.
TEST_F(DatabaseAliasTest, AnAliasFileThatOthersCanReadOrWriteIsRefused)
{
    give("[QuarvoApp]\nDRIVER=SQLITE\nDATABASE=pos.sqlite\nPASSWORD=s3cret\n");
    const QString file = dir.filePath(QStringLiteral("Aliases.ini"));
    const QByteArray path = QFile::encodeName(file);
    // None of these modes grants any bit to others, so every one of them must load.
    for (const mode_t mode : {0600, 0640, 0660, 0400}) {
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        EXPECT_EQ(loadError(), QStringLiteral("<no error>")) << std::oct << mode;
    }
    // Each of these modes grants read or write to others. The message must name the file and give
    // the mode as four octal digits: 0644 is 420, which arg with base 8 and width 4 prints as
    // "(mode 0644)". It must also suggest both chmod 600 and chmod 640, and never repeat the
    // password.
    for (const mode_t mode : {0644, 0606, 0602, 0666}) {
        ASSERT_EQ(::chmod(path.constData(), mode), 0);
        const QString error = loadError();
        EXPECT_TRUE(error.contains(file)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("(mode %1)").arg(mode, 4, 8, QLatin1Char('0'))))
            << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("chmod 600 ") + file)) << error.toStdString();
        EXPECT_TRUE(error.contains(QStringLiteral("chmod 640"))) << error.toStdString();
        EXPECT_FALSE(error.contains(QStringLiteral("s3cret")));
    }
}

TEST_F(DatabaseAliasTest, BadAliasesAreClearErrors)
{
    // No file has been written yet, so these two checks cover the missing-file message.
    EXPECT_TRUE(loadError().contains(QStringLiteral("alias file"))) << loadError().toStdString();
    EXPECT_TRUE(loadError().contains(QStringLiteral("does not exist")));

    give("[Other]\nDRIVER=SQLITE\n");
    EXPECT_TRUE(loadError().startsWith(QStringLiteral("Unknown database alias QuarvoApp")))
        << loadError().toStdString();

    // The password in the rejected section must not appear in the error text.
    give("[QuarvoApp]\nDRIVER=Paradox\nPASSWORD=hidden\n");
    EXPECT_TRUE(loadError().contains(QStringLiteral("unknown DRIVER \"Paradox\"")));
    EXPECT_FALSE(loadError().contains(QStringLiteral("hidden")));

    give("[QuarvoApp]\nDRIVER=POSTGRESQL\nPORT=x5432\n");
    EXPECT_TRUE(loadError().contains(QStringLiteral("PORT \"x5432\"")));

    // A zero timeout is refused, just as a non-numeric port is.
    give("[QuarvoApp]\nDRIVER=POSTGRESQL\nCONNECT TIMEOUT=0\n");
    EXPECT_TRUE(loadError().contains(QStringLiteral("CONNECT TIMEOUT")));
}

} // namespace

} // namespace shelvix::platform
