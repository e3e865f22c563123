/*
 * Checks the demo database tools end to end. DemoFolder::createPosDatabase must write an alias
 * file hidden from group and others, together with a database that PosMasterData opens.
 * PosDatabaseMaker's barcodes must carry EAN-13 check digits. makePosDb must reject bad arguments
 * and existing targets before it fills a file or an empty MariaDB database.
 */
#include "labels/pos/PosMasterData.h"
#include "labels/pos/PosTableFields.h"
#include "platform/errors/AppError.h"
#include "report/barcode/Ean13Encoder.h"
#include "support/PosTestDatabase.h"
#include "tool/DemoFolder.h"
#include "tool/MakePosDb.h"
#include "tool/PosDatabaseMaker.h"

#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::labels {

namespace {

namespace Maker = PosDatabaseMaker;

TEST(PosDemoDatabaseTest, TheDemoFolderGetsADatabaseTheProgramOpens)
{
    QTemporaryDir dir;
    DemoFolder::createPosDatabase(dir.path(), 200);
    const QFileInfo alias(dir.filePath(QStringLiteral("Aliases.ini")));
    // Masking the permissions with the group and other read bits must leave nothing, so only the
    // owner may read Aliases.ini.
    EXPECT_EQ(alias.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther),
              QFileDevice::Permissions());

    PosMasterData data(dir.path());
    data.open();
    EXPECT_EQ(data.tblPriceLevel.readRows({QStringLiteral("M_CODE")}, 10).size(), 4);
    // An inactive item is found by its code; every barcode is a valid EAN-13.
    platform::SqlTable stock(data.Database1, QStringLiteral("tblStock"),
                             QStringLiteral("MAS_STOCK"), PosTableFields::stock());
    stock.open();
    ASSERT_TRUE(stock.locate(QStringLiteral("M_BARCODE"), Maker::barcode(20)));
    EXPECT_EQ(stock.fieldAsText(QStringLiteral("M_ACTIVE")), QStringLiteral("F"));
    const QString code = stock.fieldAsText(QStringLiteral("M_BARCODE"));
    ASSERT_EQ(code.size(), 13);
    EXPECT_EQ(report::Ean13Encoder::checkDigit(code.left(12)), code.back().digitValue());
    // Offers: current, past, future and switched off among the first items.
    QSet<QString> flags;
    // Among the first ten items there must be an active offer, a switched-off one and an item with
    // no offer flag at all.
    for (int n = 1; n <= 10; ++n) {
        if (data.tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(n)))
            flags.insert(data.tblPLUPrice.fieldAsText(QStringLiteral("M_DATEACTIVE")));
    }
    EXPECT_TRUE(flags.contains(QStringLiteral("T")));
    EXPECT_TRUE(flags.contains(QStringLiteral("F")));
    EXPECT_TRUE(flags.contains(QString()));
}

TEST(PosDemoDatabaseTest, Ean13CheckDigits)
{
    // The EAN-13 weights 1 and 3 alternate over the first twelve digits 200000000001, giving 2×1 +
    // 1×3 = 5. Then 10 − 5 gives the check digit 5.
    EXPECT_EQ(Maker::barcode(1), QStringLiteral("2000000000015"));
}

TEST(PosDemoDatabaseTest, MakePosDbRefusesBadArgumentsAndExistingFiles)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("pos.sqlite"));
    // Return code 2 rejects the arguments. In turn the cases are: no target at all, a negative
    // item count, and both --sqlite and --postgres given at once.
    EXPECT_EQ(makePosDb({QStringLiteral("--items"), QStringLiteral("5")}), 2);
    EXPECT_EQ(makePosDb({QStringLiteral("--items"), QStringLiteral("-1"),
                         QStringLiteral("--sqlite"), file}),
              2);
    EXPECT_EQ(makePosDb({QStringLiteral("--items"), QStringLiteral("5"), QStringLiteral("--sqlite"),
                         file, QStringLiteral("--postgres"), QStringLiteral("dbname=x")}),
              2);
    EXPECT_EQ(makePosDb({QStringLiteral("--items"), QStringLiteral("5"), QStringLiteral("--sqlite"),
                         file}),
              0);
    // A second run onto the file that now exists throws WriteError instead of overwriting it.
    // --replace lets the third run succeed.
    EXPECT_THROW(makePosDb({QStringLiteral("--items"), QStringLiteral("5"),
                            QStringLiteral("--sqlite"), file}),
                 platform::WriteError);
    EXPECT_EQ(makePosDb({QStringLiteral("--items"), QStringLiteral("5"), QStringLiteral("--sqlite"),
                         file, QStringLiteral("--replace")}),
              0);
}

// make-posdb --mysql fills an empty MariaDB database, and refuses one that holds the tables.
TEST(PosDemoDatabaseTest, MakePosDbFillsAnEmptyMariaDbDatabaseOnly)
{
    test::PosTestDatabase db(test::PosTestDatabase::Backend::MariaDB, 5);
    const QStringList arguments{
        QStringLiteral("--items"), QStringLiteral("30"), QStringLiteral("--mysql"),
        QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=KZTDBA password=%3")
            .arg(QString::number(db.serverPort()), db.databaseName(),
                 QLatin1String(test::PosTestDatabase::Password))};
    // The five-item test database already holds the tables, so the first run throws. Once the four
    // tables are dropped, the run fills the database with 30 items, and item 30 is then found with
    // its barcode.
    EXPECT_THROW(makePosDb(arguments), platform::DatabaseError);
    for (const char* table :
         {"MAS_STOCK", "MAS_STOCK_PRICE", "MAS_PRICELEVEL", "MAS_STOCK_BARCODE"})
        db.exec(QStringLiteral("DROP TABLE ") + QLatin1String(table));
    ASSERT_EQ(makePosDb(arguments), 0);
    PosMasterData data(db.programFolder());
    data.open();
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_PLUCODE"), PosDatabaseMaker::pluCode(30)));
    EXPECT_EQ(data.tblPLU.fieldAsText(QStringLiteral("M_BARCODE")), PosDatabaseMaker::barcode(30));
}

} // namespace

} // namespace shelvix::labels
