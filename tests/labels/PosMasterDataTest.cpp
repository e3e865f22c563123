/*
 * Runs PosMasterData against a generated test database on every backend in PosTestDatabase::All.
 * It checks exact, case-sensitive finds by PLU code, ALU, barcode and link id, and text and
 * date-time field reads. It checks price rows found by link id with or without a level, and finds
 * read ahead by prefetchItems that answer as the server does. It checks codes holding quotes, SQL
 * or backslashes matched as plain values, and price-level order. PosSchemaTest alters the schema
 * before opening and checks the error parts and that a failed open leaves nothing open. A last
 * test uses a MariaDB server with lower-case table names.
 */
#include "labels/pos/PosMasterData.h"

#include "labels/pos/PosTableFields.h"
#include "platform/errors/AppError.h"
#include "support/PosTestDatabase.h"
#include "tool/PosDatabaseMaker.h"

#include <QDate>
#include <gtest/gtest.h>
#include <memory>

namespace shelvix::labels {

namespace {

using Backend = test::PosTestDatabase::Backend;
namespace Maker = PosDatabaseMaker;

class PosMasterDataTest : public ::testing::TestWithParam<Backend>
{
protected:
    void SetUp() override { db = std::make_unique<test::PosTestDatabase>(GetParam()); }

    // Returns the data already opened, so a DatabaseError from open reaches the test unchanged.
    std::unique_ptr<PosMasterData> openData()
    {
        auto data = std::make_unique<PosMasterData>(db->programFolder());
        data->open();
        return data;
    }

    // Gives the open's error text, or <opened> when nothing is thrown.
    QString openError()
    {
        try {
            openData();
        } catch (const platform::DatabaseError& error) {
            return error.message();
        }
        return QStringLiteral("<opened>");
    }

    bool postgres() const { return GetParam() == Backend::PostgreSQL; }

    // An item CASE-TWIN whose ALU code is item 12's in lower case. On PostgreSQL the ALU column
    // gets a collation that ignores letter case, which must not make a find match another case.
    void addCaseTwin()
    {
        if (postgres()) {
            // The ICU collation at strength level2 compares letters without case, and such a
            // collation has to be declared non-deterministic. The column is retyped so that every
            // comparison on M_ALU uses it.
            db->exec(QStringLiteral(
                "CREATE COLLATION nocase (provider = icu, locale = 'und-u-ks-level2', "
                "deterministic = false)"));
            db->exec(QStringLiteral(
                "ALTER TABLE MAS_STOCK ALTER COLUMN M_ALU TYPE VARCHAR(40) COLLATE nocase"));
        }
        // The twin has only a PLU code, an ALU and a description, and its ALU differs from item
        // 12's only in letter case.
        db->exec(QStringLiteral("INSERT INTO MAS_STOCK (M_PLUCODE, M_ALU, M_DESC) VALUES "
                                "('CASE-TWIN', '%1', 'twin')")
                     .arg(Maker::aluCode(12).toLower()));
    }

    std::unique_ptr<test::PosTestDatabase> db;
};

TEST_P(PosMasterDataTest, FindsItemsByEveryCodeAndReadsTheirFields)
{
    auto data = openData();
    platform::SqlTable& plu = data->tblPLU;

    ASSERT_TRUE(plu.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12)));
    // Text comes back as stored, accents included. Field names match regardless of case, as
    // m_color shows.
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_DESC")), QStringLiteral("Café Crème 250g #12"));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("m_color")), QStringLiteral("Aquamarine"));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_SIZE")), QStringLiteral("500g"));
    // Numeric fields come back as decimal text such as 4.94, 10.5 and 0.
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_UNITCOST")), QStringLiteral("4.94"));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_NORMLEVEL")), QStringLiteral("10.5"));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_ORDQTY")), QStringLiteral("0"));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_STOCKPACK")), QStringLiteral("PCS")); // no padding
    // The program's stock table fetches only the fields labels take; a table of every field
    // reads the others.
    EXPECT_THROW(plu.fieldAsText(QStringLiteral("M_REMARK")), platform::DatabaseError);
    // A second SqlTable over MAS_STOCK, listing every field from PosTableFields::stock, shares
    // Database1 with the program's tables.
    platform::SqlTable stock(data->Database1, QStringLiteral("tblStock"),
                             QStringLiteral("MAS_STOCK"), PosTableFields::stock());
    stock.open();
    ASSERT_TRUE(stock.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12)));
    EXPECT_EQ(stock.fieldAsText(QStringLiteral("M_DESC")), QStringLiteral("Café Crème 250g #12"));
    // An empty text field and an empty M_EXPIRE both read as empty strings.
    EXPECT_EQ(stock.fieldAsText(QStringLiteral("M_REMARK")), QString());
    EXPECT_EQ(stock.fieldAsText(QStringLiteral("M_EXPIRE")), QString());
    // Item 12's update date lies twelve days before today. It is compared by date alone to leave
    // out the time.
    EXPECT_EQ(stock.fieldAsDateTime(QStringLiteral("M_UPDATE")).date(),
              QDate::currentDate().addDays(-12));
    EXPECT_EQ(stock.fieldAsText(QStringLiteral("M_CS_ROW")), QStringLiteral("4"));
    ASSERT_TRUE(stock.locate(QStringLiteral("M_ALU"), Maker::aluCode(13)));
    // Item 13's M_UPDATE reads as 1899-12-30 at midnight, the zero date.
    EXPECT_EQ(stock.fieldAsDateTime(QStringLiteral("M_UPDATE")),
              QDateTime(QDate(1899, 12, 30), QTime(0, 0)));

    // Every key field can drive a find on the same table, and the current row moves to the
    // matching item.
    ASSERT_TRUE(plu.locate(QStringLiteral("M_ALU"), Maker::aluCode(13)));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(13));
    ASSERT_TRUE(plu.locate(QStringLiteral("M_BARCODE"), Maker::barcode(14)));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(14));
    ASSERT_TRUE(plu.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(15)));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(15));
    // The blank link id is a key like any other.
    ASSERT_TRUE(plu.locate(QStringLiteral("M_PLULINKID"), QString()));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(Maker::BlankLinkItem));

    // The extra-barcode table leads from an extra barcode back to its item's link id.
    ASSERT_TRUE(
        data->tblPLUbarcode.locate(QStringLiteral("M_BARCODE"), Maker::extraBarcode(12, 1)));
    EXPECT_EQ(data->tblPLUbarcode.fieldAsText(QStringLiteral("M_PLULINKID")), Maker::linkId(12));

    // A failed find leaves the current row where it was.
    EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), QStringLiteral("999999")));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(Maker::BlankLinkItem));
    // An unknown field name throws instead of reading as empty.
    EXPECT_THROW(plu.fieldAsText(QStringLiteral("M_NOSUCH")), platform::DatabaseError);
}

TEST_P(PosMasterDataTest, FindsPricesByLinkIdAloneOrWithTheLevel)
{
    auto data = openData();
    platform::SqlTable& price = data->tblPLUPrice;
    const QDate today = QDate::currentDate();

    // Item 30 has rows at every level; alone, its link id finds the first in key order.
    ASSERT_TRUE(price.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(30)));
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_LEVEL")), QStringLiteral("1"));
    ASSERT_TRUE(price.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(30),
                             QStringLiteral("M_LEVEL"), QStringLiteral("3")));
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_LEVEL")), QStringLiteral("3"));
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_PRICE")), QStringLiteral("14.44"));
    // No offer on item 30: empty price and the zero date.
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_DISCPRICE")), QString());
    // A price row with no offer reads its start date as the zero date.
    EXPECT_EQ(price.fieldAsDateTime(QStringLiteral("M_DATEFROM")).date(), QDate(1899, 12, 30));

    // Item 31 has no level-2 row, and an empty level matches no row. Neither failed find moves the
    // row off level 3.
    EXPECT_FALSE(price.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(31),
                              QStringLiteral("M_LEVEL"), QStringLiteral("2")));
    EXPECT_FALSE(price.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(30),
                              QStringLiteral("M_LEVEL"), QString()));
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_LEVEL")), QStringLiteral("3"));

    // Item 21: a current first offer and a switched-off second one.
    ASSERT_TRUE(price.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(21),
                             QStringLiteral("M_LEVEL"), QStringLiteral("1")));
    EXPECT_EQ(price.fieldAsDateTime(QStringLiteral("M_DATEFROM")).date(), today.addDays(-7));
    EXPECT_EQ(price.fieldAsDateTime(QStringLiteral("M_DATETO")).date(), today.addDays(7));
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_DATEACTIVE")), QStringLiteral("T"));
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_DATEACTIVE2")), QStringLiteral("F"));
    EXPECT_EQ(price.fieldAsText(QStringLiteral("M_DISCPRICE")), QStringLiteral("11.24"));
}

TEST_P(PosMasterDataTest, FindsAreExactAndCaseSensitive)
{
    // The twin is added before opening, so on PostgreSQL the case-blind collation is already in
    // place when the finds run.
    addCaseTwin();
    auto data = openData();
    platform::SqlTable& plu = data->tblPLU;

    // The lower-case ALU finds only the twin, and the original case finds only item 12, even where
    // the column ignores case. Item 13 has no lower-case twin, so its lower-case ALU finds
    // nothing.
    ASSERT_TRUE(plu.locate(QStringLiteral("M_ALU"), Maker::aluCode(12).toLower()));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_PLUCODE")), QStringLiteral("CASE-TWIN"));
    ASSERT_TRUE(plu.locate(QStringLiteral("M_ALU"), Maker::aluCode(12)));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(12));
    EXPECT_FALSE(plu.locate(QStringLiteral("M_ALU"), Maker::aluCode(13).toLower()));
    // No partial keys, and blanks take part in the comparison.
    EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12).left(5)));
    EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12) + QLatin1Char(' ')));
    EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), QLatin1Char(' ') + Maker::pluCode(12)));
}

// Finds answered from rows read ahead give what the server gives, one find at a time.
TEST_P(PosMasterDataTest, FindsReadAheadAnswerAsTheServerDoes)
{
    addCaseTwin();
    // A second item with item 14's barcode, after it in PLU code order.
    db->exec(QStringLiteral("INSERT INTO MAS_STOCK (M_PLUCODE, M_BARCODE, M_DESC) VALUES "
                            "('ZZ-SAME-BARCODE', '%1', 'second')")
                 .arg(Maker::barcode(14)));
    // The doubled quote in the literal stores the code O'NEIL;-- with a single quote.
    db->exec(QStringLiteral(
        "INSERT INTO MAS_STOCK (M_PLUCODE, M_DESC) VALUES ('O''NEIL;--', 'quoted')"));
    auto data = openData();

    // One find is the table, one or two key fields and their values.
    struct Find
    {
        platform::SqlTable* table;
        QStringList fields;
        QStringList values;
    };
    platform::SqlTable* plu = &data->tblPLU;
    platform::SqlTable* price = &data->tblPLUPrice;
    const QString plucode = QStringLiteral("M_PLUCODE");
    const QString barcode = QStringLiteral("M_BARCODE");
    const QString alu = QStringLiteral("M_ALU");
    const QString link = QStringLiteral("M_PLULINKID");
    const QString level = QStringLiteral("M_LEVEL");
    // The finds cover hits and misses, a trailing blank, quoted and SQL-like codes, and a barcode
    // held by two items. They also cover case twins, the blank link id, and price finds with and
    // without a level.
    const Find finds[] = {
        {plu, {plucode}, {Maker::pluCode(12)}},
        {plu, {plucode}, {Maker::pluCode(12) + QLatin1Char(' ')}},
        {plu, {plucode}, {QStringLiteral("O'NEIL;--")}},
        {plu, {plucode}, {QStringLiteral("' OR '1'='1")}},
        {plu, {plucode}, {QStringLiteral("NO-SUCH-CODE")}},
        {plu, {barcode}, {Maker::barcode(14)}},
        {plu, {barcode}, {Maker::barcode(15)}},
        {plu, {alu}, {Maker::aluCode(12).toLower()}},
        {plu, {alu}, {Maker::aluCode(12)}},
        {plu, {alu}, {Maker::aluCode(13).toLower()}},
        {plu, {link}, {Maker::linkId(15)}},
        {plu, {link}, {QString()}},
        {price, {link}, {Maker::linkId(30)}},
        {price, {link, level}, {Maker::linkId(30), QStringLiteral("3")}},
        {price, {link, level}, {Maker::linkId(30), QString()}},
        {price, {link, level}, {Maker::linkId(31), QStringLiteral("2")}},
        {price, {link, level}, {Maker::linkId(21), QStringLiteral("1")}},
    };
    // Runs every find in order and records whether it was found, plus a few fields of the current
    // row. A miss therefore also checks where the earlier finds left the row.
    const auto answers = [&] {
        QStringList seen;
        for (const Find& find : finds) {
            const bool found = find.fields.size() == 1
                                   ? find.table->locate(find.fields[0], find.values[0])
                                   : find.table->locate(find.fields[0], find.values[0],
                                                        find.fields[1], find.values[1]);
            QStringList row{found ? QStringLiteral("found") : QStringLiteral("not found")};
            const QStringList shown = find.table == plu
                                          ? QStringList{plucode, QStringLiteral("M_DESC"), alu}
                                          : QStringList{link, level, QStringLiteral("M_PRICE"),
                                                        QStringLiteral("M_DATEFROM")};
            for (const QString& field : shown)
                row.append(find.table->fieldAsText(field));
            seen.append(row.join(QLatin1Char('|')));
        }
        return seen;
    };

    // The first pass goes to the server before anything is read ahead.
    const QStringList fromServer = answers();
    // The keys mix PLU codes, barcodes, ALU codes and an empty code. Items 30, 31 and 21 are given
    // here by PLU code, while the price finds look them up by link id.
    data->prefetchItems({Maker::pluCode(12), Maker::pluCode(12) + QLatin1Char(' '),
                         QStringLiteral("O'NEIL;--"), QStringLiteral("' OR '1'='1"),
                         QStringLiteral("NO-SUCH-CODE"), Maker::barcode(14), Maker::barcode(15),
                         Maker::aluCode(12).toLower(), Maker::aluCode(12),
                         Maker::aluCode(13).toLower(), Maker::pluCode(30), Maker::pluCode(31),
                         Maker::pluCode(21), QString()});
    // What changes on the server now is not seen until the rows read ahead are forgotten.
    db->exec(QStringLiteral("UPDATE MAS_STOCK SET M_DESC = 'changed' WHERE M_PLUCODE = '%1'")
                 .arg(Maker::pluCode(12)));
    // Item 12's description is now changed on the server, so answers equal to the first pass show
    // this pass was served from the rows read ahead.
    const QStringList readAhead = answers();
    ASSERT_EQ(readAhead.size(), fromServer.size());
    for (qsizetype i = 0; i < readAhead.size(); ++i)
        EXPECT_EQ(readAhead[i].toStdString(), fromServer[i].toStdString()) << "find " << i;

    // After the read-ahead rows are forgotten, the next find goes to the server and sees the
    // change.
    data->forgetPrefetched();
    ASSERT_TRUE(plu->locate(plucode, Maker::pluCode(12)));
    EXPECT_EQ(plu->fieldAsText(QStringLiteral("M_DESC")), QStringLiteral("changed"));
}

TEST_P(PosMasterDataTest, CodesHoldingSqlAreOnlyValues)
{
    db->exec(QStringLiteral(
        "INSERT INTO MAS_STOCK (M_PLUCODE, M_DESC) VALUES ('O''NEIL;--', 'quoted')"));
    auto data = openData();
    platform::SqlTable& plu = data->tblPLU;
    // Each string would change a statement's meaning if it were spliced into SQL text; ? and $1
    // are placeholder forms. None of them exists as a code, so every find must fail.
    const QString hostile[] = {
        QStringLiteral("' OR '1'='1"), QStringLiteral("x'; DROP TABLE MAS_STOCK; --"),
        QStringLiteral("100012' --"),  QStringLiteral("\\' OR 1=1 --"),
        QStringLiteral("?"),           QStringLiteral("$1"),
    };
    for (const QString& code : hostile)
        EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), code)) << code.toStdString();
    ASSERT_TRUE(plu.locate(QStringLiteral("M_PLUCODE"), QStringLiteral("O'NEIL;--")));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_DESC")), QStringLiteral("quoted"));
    // Item 12 is still found afterwards, so no statement altered the table.
    ASSERT_TRUE(plu.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12)));
}

// Codes are bound as values, never written into the SQL text: MariaDB reads a backslash in a
// string literal as an escape ('A\\B' is A\B there, A\\B elsewhere), so a code spliced into
// the text would find another item there, or break the statement.
TEST_P(PosMasterDataTest, CodesHoldingBackslashesAreFoundExactly)
{
    // The C++ literals hold the codes A\B, A\\B, C\'D and E\.
    const QString codes[] = {QStringLiteral("A\\B"), QStringLiteral("A\\\\B"),
                             QStringLiteral("C\\'D"), QStringLiteral("E\\")};
    // The rows go in with bound values, so the stored codes keep their backslashes exactly.
    for (const QString& code : codes)
        db->exec(QStringLiteral("INSERT INTO MAS_STOCK (M_PLUCODE, M_DESC) VALUES (?, ?)"),
                 {code, QStringLiteral("item ") + code});
    auto data = openData();
    platform::SqlTable& plu = data->tblPLU;
    for (const QString& code : codes) {
        ASSERT_TRUE(plu.locate(QStringLiteral("M_PLUCODE"), code)) << code.toStdString();
        EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_DESC")), QStringLiteral("item ") + code);
    }
    // AB and C'D are what the first and third codes turn into when a backslash is read as an
    // escape, so neither may be found.
    EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), QStringLiteral("AB")));
    EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), QStringLiteral("C'D")));
    // Finds read ahead must match exactly too: the doubled-backslash code gets its own
    // description, and AB is still not found.
    data->prefetchItems({codes[0], codes[1], QStringLiteral("AB")});
    ASSERT_TRUE(plu.locate(QStringLiteral("M_PLUCODE"), codes[1]));
    EXPECT_EQ(plu.fieldAsText(QStringLiteral("M_DESC")), QStringLiteral("item ") + codes[1]);
    EXPECT_FALSE(plu.locate(QStringLiteral("M_PLUCODE"), QStringLiteral("AB")));
}

TEST_P(PosMasterDataTest, PriceLevelsAreInCodeOrder)
{
    auto data = openData();
    // Right after open, the price-level table stands on its first row in code order.
    EXPECT_EQ(data->tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")), QStringLiteral("1"));
    // readRows takes the columns to read and a row limit. With a limit of 100, all four rows come
    // back.
    const QList<QStringList> rows = data->tblPriceLevel.readRows(
        {QStringLiteral("M_CODE"), QStringLiteral("M_DESC"), QStringLiteral("M_ODESC")}, 100);
    ASSERT_EQ(rows.size(), 4);
    EXPECT_EQ(rows.at(0), (QStringList{QStringLiteral("1"), QStringLiteral("Retail"),
                                       QStringLiteral("Détail")}));
    EXPECT_EQ(rows.at(3).at(0), QStringLiteral("STAFF"));
}

TEST_P(PosMasterDataTest, NoPriceLevelsGiveAnEmptyCode)
{
    // With the table emptied there is no current row. The field reads as empty text, readRows
    // gives nothing, and a price find with that empty level fails.
    db->exec(QStringLiteral("DELETE FROM MAS_PRICELEVEL"));
    auto data = openData();
    EXPECT_FALSE(data->tblPriceLevel.hasRow());
    EXPECT_EQ(data->tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")), QString());
    EXPECT_TRUE(data->tblPriceLevel.readRows({QStringLiteral("M_CODE")}, 10).isEmpty());
    EXPECT_FALSE(data->tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), Maker::linkId(30),
                                          QStringLiteral("M_LEVEL"), QString()));
}

TEST_P(PosMasterDataTest, TheBarcodeTableNeedsItsTwoFields)
{
    // The replacement has M_BARCODE but no M_PLULINKID. It is created under another name and
    // renamed once the old table is gone.
    db->exec(
        QStringLiteral("CREATE TABLE OTHER_CODES (M_BARCODE VARCHAR(40), M_NOTE VARCHAR(10))"));
    db->exec(QStringLiteral("DROP TABLE MAS_STOCK_BARCODE"));
    db->exec(QStringLiteral("ALTER TABLE OTHER_CODES RENAME TO MAS_STOCK_BARCODE"));
    PosMasterData data(db->programFolder());
    // Only the connection and then the barcode table are opened, because a full open would stop
    // earlier at the scan query, which joins on the same columns.
    data.Database1.open();
    try {
        data.tblPLUbarcode.open();
        FAIL() << "opened";
    } catch (const platform::DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QStringLiteral(
            "tblPLUbarcode: field M_PLULINKID not found in table MAS_STOCK_BARCODE")))
            << error.message().toStdString();
    }
}

TEST_P(PosMasterDataTest, TheBarcodeTableOpensWithAllItsColumns)
{
    auto data = openData();
    // The backend may report the first column name in another case, hence toUpper. The find below
    // also shows that a lower-case field name works.
    const QStringList names = data->tblPLUbarcode.fieldNames();
    ASSERT_EQ(names.size(), 4);
    EXPECT_EQ(names.at(0).toUpper(), QStringLiteral("M_BARCODE"));
    ASSERT_TRUE(data->tblPLUbarcode.locate(QStringLiteral("m_barcode"), Maker::extraBarcode(8, 0)));
    EXPECT_EQ(data->tblPLUbarcode.fieldAsText(QStringLiteral("M_PLUCODE")), Maker::pluCode(8));
    EXPECT_EQ(data->tblPLUbarcode.fieldAsDateTime(QStringLiteral("M_UPDATE")).date(),
              QDate::currentDate());
}

// One schema change, with the error parts it must produce.
struct SchemaCase
{
    const char* name;
    std::vector<const char*> statements;
    std::vector<const char*> expected;               // parts of the error; none: it opens
    std::vector<const char*> mariadbStatements = {}; // where MariaDB's SQL differs
};

// Lets gtest print a case by its name rather than as raw bytes.
void PrintTo(const SchemaCase& c, std::ostream* os)
{
    *os << c.name;
}

class PosSchemaTest : public ::testing::TestWithParam<std::tuple<Backend, SchemaCase>>
{
};

TEST_P(PosSchemaTest, OpeningChecksTheDeclaredFields)
{
    const auto& [backend, c] = GetParam();
    test::PosTestDatabase db(backend, 5);
    // MariaDB runs its own statements only where the case supplies some.
    const bool own = backend == Backend::MariaDB && !c.mariadbStatements.empty();
    for (const char* statement : own ? c.mariadbStatements : c.statements)
        db.exec(QLatin1String(statement));
    PosMasterData data(db.programFolder());
    // No expected parts means the altered schema is still accepted, and open must succeed.
    if (c.expected.empty()) {
        EXPECT_NO_THROW(data.open());
        return;
    }
    try {
        data.open();
        FAIL() << "opened";
    } catch (const platform::DatabaseError& error) {
        for (const char* part : c.expected)
            EXPECT_TRUE(error.message().contains(QLatin1String(part)))
                << error.message().toStdString() << " lacks " << part;
    }
    // A failed open must leave neither the connection nor the first table open.
    EXPECT_FALSE(data.Database1.isOpen());
    EXPECT_FALSE(data.tblPLU.isOpen());
}

// The cases are a dropped field, a float where text is expected, and an integer where a date-time
// is expected. Text of other widths and a lower-case column name must be accepted. A missing table
// must be named. A barcode table without its link column must fail first at qryScanPLU. There the
// index is dropped first, since SQLite cannot drop an indexed column, while MariaDB gets only the
// column drop.
const SchemaCase SchemaCases[] = {
    {"MissingField",
     {"ALTER TABLE MAS_STOCK DROP COLUMN M_REMARK"},
     {"tblPLU", "M_REMARK", "MAS_STOCK", "not found"}},
    {"IncompatibleType",
     {"ALTER TABLE MAS_STOCK_PRICE DROP COLUMN M_PRICE_FROM",
      "ALTER TABLE MAS_STOCK_PRICE ADD COLUMN M_PRICE_FROM DOUBLE PRECISION"},
     {"tblPLUPrice", "M_PRICE_FROM", "MAS_STOCK_PRICE", "float", "text expected"}},
    {"DateAsNumber",
     {"ALTER TABLE MAS_STOCK DROP COLUMN M_EXPIRE",
      "ALTER TABLE MAS_STOCK ADD COLUMN M_EXPIRE INTEGER"},
     {"tblPLU", "M_EXPIRE", "date-time expected"}},
    {"WiderAndNarrowerTextIsFine",
     {"ALTER TABLE MAS_STOCK DROP COLUMN M_REMARK",
      "ALTER TABLE MAS_STOCK ADD COLUMN M_REMARK VARCHAR(200)",
      "ALTER TABLE MAS_STOCK DROP COLUMN M_SHELF",
      "ALTER TABLE MAS_STOCK ADD COLUMN m_shelf VARCHAR(5)"},
     {}},
    {"MissingTable", {"DROP TABLE MAS_PRICELEVEL"}, {"tblPriceLevel", "MAS_PRICELEVEL"}},
    // The scan-code query opens before the barcode table and joins on the same columns.
    {"BarcodesWithoutLinkId",
     {"DROP INDEX MAS_STOCK_BARCODE_LINKID_IDX",
      "ALTER TABLE MAS_STOCK_BARCODE DROP COLUMN M_PLULINKID"},
     {"qryScanPLU"},
     {"ALTER TABLE MAS_STOCK_BARCODE DROP COLUMN M_PLULINKID"}},
};

// A MariaDB server that keeps table names in lower case (lower_case_table_names=1, as servers
// set up for Windows clients often are) serves the program as one at its default settings.
TEST(PosMariaDbLowerCaseTest, OpensFindsAndScans)
{
    test::PosTestDatabase db(Backend::MariaDB, 40, true);
    PosMasterData data(db.programFolder());
    data.open();
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_PLUCODE"), Maker::pluCode(12)));
    EXPECT_EQ(data.tblPLU.fieldAsText(QStringLiteral("M_DESC")),
              QStringLiteral("Café Crème 250g #12"));
    EXPECT_EQ(data.tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")), QStringLiteral("1"));
    int rows = 0;
    for (; !data.qryScanPLU.eof(); data.qryScanPLU.next())
        ++rows;
    // Items 4 to 40 in steps of 4 are ten items. Dropping the inactive 20 and 40 leaves eight, and
    // two codes each give 16 rows.
    EXPECT_EQ(rows, 16); // items 4, 8, ... 40 less every tenth, two codes each
}

INSTANTIATE_TEST_SUITE_P(Backends, PosMasterDataTest,
                         ::testing::ValuesIn(test::PosTestDatabase::All), [](const auto& info) {
                             return test::PosTestDatabase::backendName(info.param);
                         });
// Every backend runs every schema case, and each test's name is the backend name, an underscore
// and the case name.
INSTANTIATE_TEST_SUITE_P(Backends, PosSchemaTest,
                         ::testing::Combine(::testing::ValuesIn(test::PosTestDatabase::All),
                                            ::testing::ValuesIn(SchemaCases)),
                         [](const auto& info) {
                             return std::string(test::PosTestDatabase::backendName(
                                        std::get<0>(info.param))) +
                                    "_" + std::get<1>(info.param).name;
                         });

} // namespace

} // namespace shelvix::labels
