/*
 * Checks that the POS master data can be found and read over a plain ODBC connection, where the
 * server gives no help and the program itself checks each row it gets back. SetUp builds a SQLite
 * POS test database, rebuilds its stock table so that M_ALU compares without letter case, and then
 * writes an alias that points the program at that file through the SQLite ODBC driver. The test
 * then opens PosMasterData on the folder and checks single-key and two-key finds, typed field
 * reads, and a query that is read a page at a time.
 */
#include "labels/pos/PosMasterData.h"
#include "labels/pos/PosTableFields.h"
#include "platform/errors/AppError.h"
#include "support/PosTestDatabase.h"
#include "tool/PosDatabaseMaker.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QUuid>
#include <gtest/gtest.h>

namespace shelvix::labels {

namespace {

namespace Maker = PosDatabaseMaker;

// The ODBC path: any server, plain SQL only, the program checking the rows itself. It is read
// here through the SQLite ODBC driver, on a stock table whose ALU column ignores letter case.
class PosOdbcTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The driver path is fixed to the usual x86_64 Linux location, so the test stops at the
        // next assert on any machine that keeps the library elsewhere.
        const QString driver = QStringLiteral("/usr/lib/x86_64-linux-gnu/odbc/libsqlite3odbc.so");
        ASSERT_TRUE(QFileInfo::exists(driver))
            << "the SQLite ODBC driver (libsqliteodbc) is missing";
        db = std::make_unique<test::PosTestDatabase>(test::PosTestDatabase::Backend::SQLite, 250);
        const QString file = db->programFolder() + QStringLiteral("/pos.sqlite");
        // The file must be rebuilt before the alias is written and before any connection opens it,
        // so every later read sees the case-insensitive column.
        rebuildWithCaseInsensitiveAlu(file);
        // The DATABASE value is the ODBC connection string itself, for example "Driver=<driver
        // path>;Database=<folder>/pos.sqlite".
        db->writeAlias({{QStringLiteral("DRIVER"), QStringLiteral("ODBC")},
                        {QStringLiteral("DATABASE"),
                         QStringLiteral("Driver=%1;Database=%2").arg(driver, file)}});
    }

    // SQLite cannot change a column's collation in place, so the table is rebuilt: its own CREATE
    // statement is copied under a new name with COLLATE NOCASE on M_ALU, the rows are copied, the
    // old table is dropped and the copy takes its name.
    static void rebuildWithCaseInsensitiveAlu(const QString& file)
    {
        // A fresh UUID names the connection, so it cannot collide with any other connection
        // registered with QSqlDatabase.
        const QString name = QUuid::createUuid().toString();
        {
            // The inner scope ends the lives of the database and query handles before
            // removeDatabase runs, because Qt warns about removing a connection that is still in
            // use.
            QSqlDatabase sqlite = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
            sqlite.setDatabaseName(file);
            ASSERT_TRUE(sqlite.open());
            QSqlQuery query(sqlite);
            ASSERT_TRUE(query.exec(QStringLiteral(
                            "SELECT sql FROM sqlite_master WHERE name = 'MAS_STOCK'")) &&
                        query.next());
            QString create = query.value(0).toString();
            create.replace(QStringLiteral("CREATE TABLE MAS_STOCK"),
                           QStringLiteral("CREATE TABLE MAS_STOCK_CI"));
            // This works only if the stored CREATE text holds exactly "M_ALU VARCHAR(40)". If it
            // does not, the replace changes nothing and the column keeps its case-sensitive
            // collation.
            create.replace(QStringLiteral("M_ALU VARCHAR(40)"),
                           QStringLiteral("M_ALU VARCHAR(40) COLLATE NOCASE"));
            // The steps run in order: create the copy, fill it, drop the original, rename the
            // copy, index it. The last insert adds a row whose ALU code the NOCASE column treats
            // as equal to item 12's, which is what the case checks below rely on.
            for (const QString& sql :
                 {create, QStringLiteral("INSERT INTO MAS_STOCK_CI SELECT * FROM MAS_STOCK"),
                  QStringLiteral("DROP TABLE MAS_STOCK"),
                  QStringLiteral("ALTER TABLE MAS_STOCK_CI RENAME TO MAS_STOCK"),
                  QStringLiteral("CREATE INDEX MAS_STOCK_ALU_IDX ON MAS_STOCK (M_ALU)"),
                  QStringLiteral("INSERT INTO MAS_STOCK (M_PLUCODE, M_ALU) VALUES ('CASE-TWIN', "
                                 "'alu-000012')")})
                ASSERT_TRUE(query.exec(sql)) << query.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase(name);
    }

    // Held by pointer because it is only built inside SetUp, after the driver check has passed.
    std::unique_ptr<test::PosTestDatabase> db;
};

TEST_F(PosOdbcTest, FindsAndReadsThroughOdbc)
{
    PosMasterData data(db->programFolder());
    data.open();
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12)));
    EXPECT_EQ(data.tblPLU.fieldAsText(QStringLiteral("M_DESC")),
              QStringLiteral("Café Crème 250g #12"));
    EXPECT_EQ(data.tblPLU.fieldAsText(QStringLiteral("M_UNITCOST")), QStringLiteral("4.94"));
    // A second table on the same connection reads MAS_STOCK with the full stock field list, so
    // fields that tblPLU does not carry can be read.
    platform::SqlTable stock(data.Database1, QStringLiteral("tblStock"),
                             QStringLiteral("MAS_STOCK"), PosTableFields::stock());
    stock.open();
    ASSERT_TRUE(stock.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12)));
    // The expected date shows the test database stamps item n's M_UPDATE n days before today.
    EXPECT_EQ(stock.fieldAsDateTime(QStringLiteral("M_UPDATE")).date(),
              QDate::currentDate().addDays(-12));

    // The column ignores case; the find does not.
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_ALU"), QStringLiteral("alu-000012")));
    EXPECT_EQ(data.tblPLU.fieldAsText(QStringLiteral("M_PLUCODE")), QStringLiteral("CASE-TWIN"));
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_ALU"), Maker::aluCode(12)));
    EXPECT_EQ(data.tblPLU.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(12));
    // The server's case-blind comparison would return this row, so only the program's own exact
    // check can reject it.
    EXPECT_FALSE(data.tblPLU.locate(QStringLiteral("M_ALU"), Maker::aluCode(13).toLower()));
    // So does a find on a key that is not among the fields fetched.
    platform::SqlTable names(data.Database1, QStringLiteral("tblNames"),
                             QStringLiteral("MAS_STOCK"), PosTableFields::stock());
    // Only M_PLUCODE is fetched, so the find by M_ALU has to compare against a key that is not
    // among the fetched fields, and reading M_ALU later throws.
    names.setFetchedFields({QStringLiteral("M_PLUCODE")});
    names.open();
    ASSERT_TRUE(names.locate(QStringLiteral("M_ALU"), QStringLiteral("alu-000012")));
    EXPECT_EQ(names.fieldAsText(QStringLiteral("M_PLUCODE")), QStringLiteral("CASE-TWIN"));
    ASSERT_TRUE(names.locate(QStringLiteral("M_ALU"), Maker::aluCode(12)));
    EXPECT_EQ(names.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(12));
    EXPECT_THROW(names.fieldAsText(QStringLiteral("M_ALU")), platform::DatabaseError);

    // A find on two keys at once, link id and level. The check after it shows that tblPriceLevel
    // is a separate table and stays on code 1.
    ASSERT_TRUE(data.tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(30),
                                        QStringLiteral("M_LEVEL"), QStringLiteral("3")));
    EXPECT_EQ(data.tblPLUPrice.fieldAsText(QStringLiteral("M_PRICE")), QStringLiteral("14.44"));
    EXPECT_EQ(data.tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")), QStringLiteral("1"));

    // The scan-code query walks its rows a page at a time without a row limit in its SQL.
    int rows = 0;
    for (; !data.qryScanPLU.eof(); data.qryScanPLU.next()) {
        ++rows;
        EXPECT_LE(data.qryScanPLU.rowsInMemory(), platform::SqlQuery::PageSize);
    }
    // Worked: there are 62 multiples of 4 up to 248, and 12 of them are also multiples of 20. That
    // leaves 50 items, and the expected count is twice that, 100.
    EXPECT_EQ(rows, 2 * (62 - 12)); // items 4..248 by 4, less every twentieth
}

} // namespace

} // namespace shelvix::labels
