/*
 * Drives PosMasterData::open and later table finds against broken setups: a missing alias file or
 * alias, a missing SQLite file, a server that accepts but never answers, a closed port, a wrong
 * password, an absent Qt driver, and a server that drops or refuses the program's sessions. Each
 * case reads the platform::DatabaseError text through openError or a try block and checks its
 * wording. Two of the cases also check that the password never appears in it.
 * PosConnectionFaultTest runs over every backend in PosTestDatabase::All with a 500-item database
 * made in SetUp. PosServerConnectionTest runs only over PosTestDatabase::Servers and makes its own
 * smaller database in each test.
 */
#include "labels/pos/PosMasterData.h"
#include "platform/errors/AppError.h"
#include "support/PosTestDatabase.h"
#include "tool/PosDatabaseMaker.h"

#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlDatabase>
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shelvix::labels {

namespace {

using Backend = test::PosTestDatabase::Backend;
namespace Maker = PosDatabaseMaker;

// Opens a fresh PosMasterData on the folder and returns the DatabaseError text. When nothing is
// thrown it returns the marker <opened> instead, so a caller's contains or startsWith check fails
// on a successful open. The elapsed time is written only on the failure path, and a failed open
// must leave Database1 closed.
QString openError(const QString& programFolder, qint64* elapsedMs = nullptr)
{
    QElapsedTimer timer;
    timer.start();
    PosMasterData data(programFolder);
    try {
        data.open();
    } catch (const platform::DatabaseError& error) {
        if (elapsedMs)
            *elapsedMs = timer.elapsed();
        EXPECT_FALSE(data.Database1.isOpen());
        return error.message();
    }
    return QStringLiteral("<opened>");
}

// A TCP port on loopback that accepts connections and never answers: a server that hangs.
class SilentServer
{
public:
    SilentServer()
    {
        m_socket = ::socket(AF_INET, SOCK_STREAM, 0);
        // Port zero in the zeroed address lets the kernel pick a free loopback port, and
        // getsockname reads back the one it chose.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        // After listen, the kernel completes handshakes into the backlog of 8 without any accept,
        // so a client connects and then waits for a reply that never comes. A failure here is
        // recorded without ending the test.
        if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), size) != 0 ||
            ::listen(m_socket, 8) != 0 ||
            ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &size) != 0)
            ADD_FAILURE() << "cannot listen on loopback";
        m_port = ntohs(address.sin_port);
    }
    ~SilentServer() { ::close(m_socket); }
    int port() const { return m_port; }

private:
    int m_socket = -1;
    int m_port = 0;
};

class PosConnectionFaultTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override { db = std::make_unique<test::PosTestDatabase>(GetParam(), 500); }
    std::unique_ptr<test::PosTestDatabase> db;
};

TEST_P(PosConnectionFaultTest, AMissingAliasFileOrAliasEndsTheStart)
{
    // Without Aliases.ini the open stops before any connection is tried, and the message names the
    // alias file.
    QFile::remove(db->programFolder() + QStringLiteral("/Aliases.ini"));
    EXPECT_TRUE(openError(db->programFolder()).contains(QStringLiteral("alias file")));

    // With DRIVER written as empty, the open must report QuarvoApp as an unknown alias, and the
    // message must begin with that rather than with a connection error.
    db->writeAlias({{QStringLiteral("DRIVER"), QString()}});
    EXPECT_TRUE(openError(db->programFolder())
                    .startsWith(QStringLiteral("Unknown database alias QuarvoApp")));
}

TEST_P(PosConnectionFaultTest, AnUnreachableDatabaseEndsTheStartQuickly)
{
    // SQLite has no server that can hang, so here an unreachable database is a DATABASE entry
    // naming a file that is not there.
    if (GetParam() == Backend::SQLite) {
        db->writeAlias({{QStringLiteral("DATABASE"), QStringLiteral("missing.sqlite")}});
        const QString error = openError(db->programFolder());
        EXPECT_TRUE(error.contains(QStringLiteral("missing.sqlite does not exist")))
            << error.toStdString();
        // Opening read-only never leaves an empty database behind.
        EXPECT_FALSE(QFile::exists(db->programFolder() + QStringLiteral("/missing.sqlite")));
        return;
    }
    // For a server, the alias points at the silent listener with a CONNECT TIMEOUT of 2. The 8000
    // ms bound checks that the open gives up on its own instead of waiting on the handshake.
    SilentServer silent;
    db->writeAlias({{QStringLiteral("PORT"), QString::number(silent.port())},
                    {QStringLiteral("CONNECT TIMEOUT"), QStringLiteral("2")}});
    qint64 elapsed = 0;
    QString error = openError(db->programFolder(), &elapsed);
    EXPECT_TRUE(
        error.contains(QStringLiteral("Database1: cannot connect to database alias QuarvoApp")))
        << error.toStdString();
    EXPECT_LT(elapsed, 8000);

    // Nothing listening at all.
    const int closedPort = silent.port();
    // Port 1 is used unless the silent listener happens to hold it, in which case port 2 is used,
    // so the port always differs from the listener's.
    db->writeAlias({{QStringLiteral("PORT"), QString::number(closedPort == 1 ? 2 : 1)}});
    error = openError(db->programFolder(), &elapsed);
    EXPECT_TRUE(error.contains(QStringLiteral("cannot connect"))) << error.toStdString();
    EXPECT_LT(elapsed, 8000);
}

class PosServerConnectionTest : public ::testing::TestWithParam<Backend>
{
protected:
    // The server drops every session of the program's user.
    static void dropSessions(const test::PosTestDatabase& db)
    {
        // On PostgreSQL, every session on the test database is ended by its backend pid. On
        // MariaDB, all connections of KZTDBA are killed.
        if (db.backend() == Backend::PostgreSQL)
            db.execAsServerAdmin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM "
                                                "pg_stat_activity WHERE datname = '%1'")
                                     .arg(db.databaseName()));
        else
            db.execAsServerAdmin(QStringLiteral("KILL CONNECTION USER 'KZTDBA'"));
    }

    // The server takes no new sessions of the program's user (or, again, takes them).
    static void refuseSessions(const test::PosTestDatabase& db, bool refuse)
    {
        if (db.backend() == Backend::PostgreSQL)
            db.execAsServerAdmin(QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS %2")
                                     .arg(db.databaseName(), refuse ? "false" : "true"));
        else
            db.execAsServerAdmin(QStringLiteral("ALTER USER 'KZTDBA'@'127.0.0.1' ACCOUNT %1")
                                     .arg(refuse ? "LOCK" : "UNLOCK"));
    }
};

TEST_P(PosServerConnectionTest, AWrongPasswordIsRefusedAndNeverShown)
{
    auto db = std::make_unique<test::PosTestDatabase>(GetParam(), 5);
    db->writeAlias({{QStringLiteral("PASSWORD"), QStringLiteral("Not-The-Password-42")}});
    const QString error = openError(db->programFolder());
    // Each server words its refusal differently, and the message must pass the server's own text
    // through.
    const QString refusal =
        GetParam() == Backend::PostgreSQL
            ? QStringLiteral("password authentication failed for user \"KZTDBA\"")
            : QStringLiteral("Access denied for user 'KZTDBA'");
    EXPECT_TRUE(error.contains(refusal)) << error.toStdString();
    // Neither the wrong password that was given nor the test database's real one may appear in the
    // message.
    EXPECT_FALSE(error.contains(QStringLiteral("Not-The-Password-42")));
    EXPECT_FALSE(error.contains(QLatin1String(test::PosTestDatabase::Password)));
}

TEST_P(PosConnectionFaultTest, AMissingDriverIsNamed)
{
    db->writeAlias({{QStringLiteral("DRIVER"), QStringLiteral("MYSQL")},
                    {QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                    {QStringLiteral("PORT"), QStringLiteral("1")}});
    const QString error = openError(db->programFolder());
    EXPECT_TRUE(error.contains(QStringLiteral("QMYSQL"))) << error.toStdString();
    // Where QMYSQL is installed, the open reaches the connect step and fails on port 1. Where it
    // is not installed, the message must say so. In both cases the message names QMYSQL.
    EXPECT_TRUE(error.contains(QSqlDatabase::isDriverAvailable(QStringLiteral("QMYSQL"))
                                   ? QStringLiteral("cannot connect")
                                   : QStringLiteral("the database driver is not installed")))
        << error.toStdString();
}

TEST_P(PosConnectionFaultTest, TheScanQueryHoldsOnePageAndReopensWithANewText)
{
    PosMasterData data(db->programFolder());
    data.open();
    platform::SqlQuery& query = data.qryScanPLU;
    // query is a reference, so after reopenScanQuery it shows the reopened query. Right after open
    // it holds exactly one page in memory, and the loop checks that it never holds more while
    // reading on.
    EXPECT_EQ(query.rowsInMemory(), platform::SqlQuery::PageSize);

    // Every extra barcode of every active item, and nothing of inactive items.
    QSet<QString> codes;
    int rows = 0;
    for (; !query.eof(); query.next()) {
        ++rows;
        codes.insert(query.fieldAsText(QStringLiteral("SCAN_CODE")));
        EXPECT_LE(query.rowsInMemory(), platform::SqlQuery::PageSize);
    }
    // Items 4 to 500 in steps of 4 are 125 items. With every tenth item inactive, as item 20 is,
    // the multiples of 20 drop out, so 125 − 25 = 100 items with two codes each give 200 rows.
    EXPECT_EQ(rows, 200); // items 4, 8, ... 500 less every tenth, two codes each
    EXPECT_TRUE(codes.contains(Maker::extraBarcode(12, 1)));
    EXPECT_FALSE(codes.contains(Maker::extraBarcode(20, 0))); // item 20 is inactive

    // The new text aliases M_ALU as Scan_Code. Field names match without regard to case, so both
    // Scan_Code and M_PLULINKID resolve.
    data.reopenScanQuery(
        {QStringLiteral("Select S.M_PlulinkID, S.M_ALU Scan_Code, S.M_ShortDesc Name "
                        "From Mas_Stock S Where S.M_Active='T' ")});
    ASSERT_TRUE(query.isOpen());
    EXPECT_EQ(query.fieldAsText(QStringLiteral("Scan_Code")).left(4), QStringLiteral("ALU-"));
    EXPECT_FALSE(query.fieldAsText(QStringLiteral("M_PLULINKID")).isNull());

    try {
        // A text without a SCAN_CODE column is refused with the query named, and the query is left
        // closed rather than holding the old rows.
        data.reopenScanQuery({QStringLiteral("Select S.M_PlulinkID From Mas_Stock S")});
        FAIL() << "opened without its fields";
    } catch (const platform::DatabaseError& error) {
        EXPECT_TRUE(
            error.message().contains(QStringLiteral("qryScanPLU: field SCAN_CODE not found")));
    }
    EXPECT_FALSE(query.isOpen());
    // The tables are untouched by the query's failure.
    EXPECT_TRUE(data.tblPLU.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(3)));
}

TEST_P(PosServerConnectionTest, AServerThatGoesAwayIsReconnectedOnUse)
{
    auto db = std::make_unique<test::PosTestDatabase>(GetParam(), 20);
    PosMasterData data(db->programFolder());
    data.open();
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(3)));

    // The server drops the program's connection and takes no new ones.
    refuseSessions(*db, true);
    dropSessions(*db);
    // The second try checks that a find after a failed reconnect fails the same way, with the same
    // message and no password.
    for (int attempt = 0; attempt < 2; ++attempt) {
        try {
            data.tblPLU.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(4));
            FAIL() << "found while the server was away";
        } catch (const platform::DatabaseError& error) {
            EXPECT_TRUE(error.message().startsWith(QStringLiteral("Database1: cannot connect")))
                << error.message().toStdString();
            EXPECT_FALSE(error.message().contains(QLatin1String(test::PosTestDatabase::Password)));
        }
    }

    // Back again: the next find connects anew.
    refuseSessions(*db, false);
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(4)));
    EXPECT_EQ(data.tblPLU.fieldAsText(QStringLiteral("M_ALU")), Maker::aluCode(4));
    ASSERT_TRUE(data.tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(4),
                                        QStringLiteral("M_LEVEL"), QStringLiteral("2")));

    // A dropped connection while the server stays up is made again within the same find, and
    // the scan query reads on.
    dropSessions(*db);
    // The session is gone but the account is unlocked again, so this find must reconnect and
    // succeed without throwing.
    EXPECT_TRUE(data.tblPLU.locate(QStringLiteral("M_BARCODE"), Maker::barcode(5)));
    dropSessions(*db);
    data.reopenScanQuery(
        {QStringLiteral("Select S.M_PlulinkID, S.M_ALU Scan_Code, S.M_ShortDesc Name "
                        "From Mas_Stock S Where S.M_Active='T' ")});
    EXPECT_TRUE(data.qryScanPLU.isOpen());
}

INSTANTIATE_TEST_SUITE_P(Servers, PosServerConnectionTest,
                         ::testing::ValuesIn(test::PosTestDatabase::Servers), [](const auto& info) {
                             return test::PosTestDatabase::backendName(info.param);
                         });

INSTANTIATE_TEST_SUITE_P(Backends, PosConnectionFaultTest,
                         ::testing::ValuesIn(test::PosTestDatabase::All), [](const auto& info) {
                             return test::PosTestDatabase::backendName(info.param);
                         });

} // namespace

} // namespace shelvix::labels
