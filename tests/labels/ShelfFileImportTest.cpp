/*
 * Tests ShelfFileImport, which replaces the label table with the rows described in a fixed-width
 * Shelf.TXT file: store, format, scan code and label count on each line. ShelfImportFixture builds
 * a POS database, creates a label table file in a temporary folder, and opens it filtered to store
 * 0001 and format 2, as the main window does. It also attaches a SCANCODE validation that runs
 * ItemLookup and records each code the lookup misses. The tests check, on both backends, how
 * prices follow offers and dates and in what order codes are matched, then the file handling on
 * SQLite. stored() rereads the file with a fresh table, so each check sees what was written.
 */
#include "labels/shelf/ShelfFileImport.h"

#include "labels/pos/Clock.h"
#include "labels/pos/ItemLookup.h"
#include "labels/pos/PosMasterData.h"
#include "labels/shelf/ShelfFile.h"
#include "labels/table/LabelFilter.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "labels/table/LabelText.h"
#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxTextCodec.h"
#include "support/PosTestDatabase.h"
#include "tool/PosDatabaseMaker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <sys/stat.h>

namespace shelvix::labels {

namespace {

using Backend = test::PosTestDatabase::Backend;
namespace Maker = PosDatabaseMaker;

// A fixed date keeps the date cases the same whatever day the tests run.
const QDate Today(2030, 6, 15);

// Builds a quoted SQL date-time literal. For example, Today with the default time gives
// '2030-06-15 00:00:00'.
QString sqlDate(const QDate& date, const char* time = "00:00:00")
{
    return "'" + date.toString("yyyy-MM-dd") + " " + time + "'";
}

// A program folder with a POS database, and a label table opened as the main window opens it
// (store 0001, format 2) whose scan code runs the item lookup by code kind.
class ShelfImportFixture
{
public:
    // The POS data is opened before the label table, because the validation attached here reads
    // it. The clock starts at the real date; tests that need a fixed date set it again.
    explicit ShelfImportFixture(Backend backend)
        : db(backend), data(std::make_unique<PosMasterData>(db.programFolder()))
    {
        data->open();
        LabelTableLayout::create(folder() + "Shelvix.DB");
        table.setDatabaseName(folder());
        table.setFilter(labelFilter("0001", 2));
        table.setFiltered(true);
        table.open();
        clock.setToday(QDate::currentDate());
        // The hook only counts calls, so a test can check that the import detaches it while it
        // writes.
        table.setBeforeInsert([this](LabelTable&) { ++hookCalls; });
        // Every value written to SCANCODE, whether by hand or by the import, runs the lookup with
        // the fixture's current choices. Misses are kept in order in notFound.
        table.fieldByName("SCANCODE").setOnValidate([this](LabelField& field) {
            const auto result = lookup.fill(table, field.asString(), choices);
            if (!result.found)
                notFound << result.searchedCode;
        });
    }

    // Ends with a slash, so file names can be added directly.
    QString folder() const { return labels.path() + u'/'; }

    // The bytes are written without any line-end translation, so tests control CR, LF and NUL
    // exactly.
    void writeShelf(const QByteArray& bytes)
    {
        QFile file(folder() + "Shelf.TXT");
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }

    // Builds one record in the import's fixed-width layout, as Latin-1 followed by CRLF.
    static QByteArray line(const QString& store, const QString& format, const QString& code,
                           int count)
    {
        return ShelfFile::line(store, format, code, count).toLatin1() + "\r\n";
    }

    // Each run builds a new import over the same table, data and clock, so settings such as
    // descriptionChoice take effect on the next run.
    ShelfFileImport::Outcome run()
    {
        ShelfFileImport import(table, *data, clock);
        import.setDescriptionChoice(descriptionChoice);
        return import.run(folder() + "Shelf.TXT");
    }

    // Every row of the file, in file order, as field -> text, read by a fresh table.
    std::vector<std::map<QString, QString>> stored() const
    {
        // A separate reader opened on the folder sees only what is stored on disk. Calculated
        // fields are skipped because they are not stored.
        LabelTable reader;
        reader.setDatabaseName(folder());
        reader.open();
        std::vector<std::map<QString, QString>> rows;
        for (reader.first(); !reader.eof(); reader.next()) {
            std::map<QString, QString> row;
            for (const auto& field : reader.fields())
                if (!field->calculated())
                    row[field->fieldName()] = field->asString();
            rows.push_back(row);
        }
        return rows;
    }

    // Member order matters: data needs db's folder, and lookup is built from data and clock, which
    // are declared above it.
    test::PosTestDatabase db;
    std::unique_ptr<PosMasterData> data;
    QTemporaryDir labels;
    LabelTable table;
    Clock clock;
    ItemLookup lookup{*data, clock};
    // The validation's default settings are to look up by PLU code at normal price. Tests change
    // codeKind or priceType before they run the import.
    ItemLookup::Choices choices{ItemLookup::PluCode, "0001", 2, ItemLookup::NormalPrice, "1"};
    // 0 keeps the default name. The finding test sets 1 and gets the short description.
    int descriptionChoice = 0;
    int hookCalls = 0;
    QStringList notFound;
};

// --- The price rule, on both databases ---------------------------------------------------------

struct PriceCase
{
    // Used as the test's name suffix and in failure messages.
    const char* name;
    // Whether a MAS_STOCK_PRICE row is inserted for the item at all.
    bool priceRow;
    // Inserted as given, so cases can try "T", "F", a lowercase "t" or an empty flag.
    const char* active1;
    QString from1, to1; // SQL literals or NULL
    const char* active2;
    QString from2, to2;
    // Expected PRICE text. The price row holds 6 as the normal price, 4.5 for offer 1 and 3.25 for
    // offer 2.
    QString price; // empty: not written
};

// Lets googletest print a case by its name and not as raw bytes.
void PrintTo(const PriceCase& c, std::ostream* os)
{
    *os << c.name;
}

const QString Null = "NULL";
// Only an exact "T" turns an offer on. A first offer that is on decides alone, even when it is not
// in force. An offer is in force when its from date and time is at or before Today's midnight and
// its to date is Today or later. A null from date always passes and a null to date never does. For
// example, from today 10:00 is later than midnight, so no price is written. If neither flag is
// "T", the normal price 6 is used.
const PriceCase PriceCases[] = {
    {"noPriceRow", false, "T", Null, Null, "T", Null, Null, "0"},
    {"firstOfferCurrent", true, "T", sqlDate(Today.addDays(-1)), sqlDate(Today.addDays(1)), "F",
     Null, Null, "4.5"},
    {"firstOfferOnBothEnds", true, "T", sqlDate(Today), sqlDate(Today), "F", Null, Null, "4.5"},
    {"firstOfferPastWinsOverCurrentSecond", true, "T", sqlDate(Today.addDays(-9)),
     sqlDate(Today.addDays(-1)), "T", sqlDate(Today.addDays(-1)), sqlDate(Today.addDays(1)), ""},
    {"firstDayWithATimeIsReachedNextDay", true, "T", sqlDate(Today, "10:00:00"),
     sqlDate(Today.addDays(3)), "F", Null, Null, ""},
    {"lastDayWithATimeStillCounts", true, "T", sqlDate(Today.addDays(-3)),
     sqlDate(Today, "10:00:00"), "F", Null, Null, "4.5"},
    {"emptyFirstDayNeverKeepsTheOfferOff", true, "T", Null, sqlDate(Today.addDays(3)), "F", Null,
     Null, "4.5"},
    {"emptyLastDayAlwaysKeepsItOff", true, "T", sqlDate(Today.addDays(-3)), Null, "F", Null, Null,
     ""},
    {"lowerCaseFlagIsNotOn", true, "t", sqlDate(Today.addDays(-1)), sqlDate(Today.addDays(1)), "T",
     sqlDate(Today.addDays(-1)), sqlDate(Today.addDays(1)), "3.25"},
    {"secondOfferOutside", true, "F", Null, Null, "T", sqlDate(Today.addDays(1)),
     sqlDate(Today.addDays(9)), ""},
    {"neitherFlagGivesThePrice", true, "F", sqlDate(Today.addDays(-1)), sqlDate(Today.addDays(1)),
     "", sqlDate(Today.addDays(-1)), sqlDate(Today.addDays(1)), "6"},
};

// Each instance pairs a backend with one price case.
class ShelfImportPriceTest : public ::testing::TestWithParam<std::tuple<Backend, PriceCase>>
{
};

// Traced: in firstOfferCurrent, offer 1 is "T" and runs from yesterday to tomorrow, so PRICE
// becomes 4.5. The name and the 1.5 cost come from the stock row.
TEST_P(ShelfImportPriceTest, PricesByTheOfferInForceToday)
{
    const PriceCase& c = std::get<1>(GetParam());
    ShelfImportFixture f(std::get<0>(GetParam()));
    f.clock.setToday(Today);
    // The link id has a trailing space here and in the price row, so the two rows have to match on
    // that exact text.
    f.db.exec("INSERT INTO MAS_STOCK (M_PLUCODE, M_DESC, M_PLULINKID, M_UNITCOST) "
              "VALUES ('P-1', 'Priced item', 'LNK-P1 ', 1.5)");
    if (c.priceRow)
        f.db.exec(QStringLiteral(
                      "INSERT INTO MAS_STOCK_PRICE (M_PLUCODE, M_LINKCODE, M_LEVEL, M_PLULINKID, "
                      "M_PRICE, M_DISCPRICE, M_DISCPRICE2, M_DATEACTIVE, M_DATEFROM, M_DATETO, "
                      "M_DATEACTIVE2, M_DATEFROM2, M_DATETO2) VALUES ('P-1', 'P-1', 'STAFF', "
                      "'LNK-P1 ', 6, 4.5, 3.25, '%1', %2, %3, '%4', %5, %6)")
                      .arg(QLatin1String(c.active1), c.from1, c.to1, QLatin1String(c.active2),
                           c.from2, c.to2));
    // The lookup by ALU code does not find it, so the price is the import's alone.
    f.choices.codeKind = ItemLookup::AluCode;
    f.writeShelf(ShelfImportFixture::line("0001", "2", "P-1", 1));
    // Without a price row, the case expects "0".
    ASSERT_EQ(f.run(), ShelfFileImport::Outcome::Imported);
    const auto rows = f.stored();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("PRICE"), c.price);
    EXPECT_EQ(rows[0].at("NAME"), "Priced item");
    EXPECT_EQ(rows[0].at("COST"), "1.5");
    EXPECT_EQ(f.notFound, QStringList{"P-1"});
}

// When the validation finds the item, an offer that is flagged but not in force today leaves the
// price the validation wrote, by the price type chosen at the price level shown.
TEST(ShelfImportOfferOutOfForce, KeepsThePriceTheValidationWrote)
{
    // Offer 1 is flagged but ended yesterday. The validation finds P-1 and writes its own price
    // and from date, and the import leaves both as they are. For normal price that is 6 with today
    // as the from date; for offer 1 it is 4.5 with the offer's start, ten days back.
    const struct
    {
        ItemLookup::PriceType type;
        const char* price;
        const char* dateFrom;
    } cases[] = {{ItemLookup::NormalPrice, "6", "15/06/2030"},
                 {ItemLookup::OfferPrice1, "4.5", "05/06/2030"}};
    for (const auto& c : cases) {
        ShelfImportFixture f(Backend::SQLite);
        f.clock.setToday(Today);
        f.choices.priceType = c.type;
        f.db.exec("INSERT INTO MAS_STOCK (M_PLUCODE, M_DESC, M_PLULINKID) "
                  "VALUES ('P-1', 'Priced item', 'LNK-P1')");
        f.db.exec("INSERT INTO MAS_STOCK_PRICE (M_PLUCODE, M_LINKCODE, M_LEVEL, M_PLULINKID, "
                  "M_PRICE, M_DISCPRICE, M_DATEACTIVE, M_DATEFROM, M_DATETO) VALUES ('P-1', "
                  "'P-1', '1', 'LNK-P1', 6, 4.5, 'T', " +
                  sqlDate(Today.addDays(-10)) + ", " + sqlDate(Today.addDays(-1)) + ")");
        f.writeShelf(ShelfImportFixture::line("0001", "2", "P-1", 1));
        ASSERT_EQ(f.run(), ShelfFileImport::Outcome::Imported);
        const auto rows = f.stored();
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_TRUE(f.notFound.isEmpty());
        EXPECT_EQ(rows[0].at("PRICE"), c.price) << "price type " << c.type;
        // The label date format's separator is read from the third character of a formatted date,
        // so the expected dates can be written with '/'.
        const QChar separator = LabelText::date(Today).at(2);
        EXPECT_EQ(rows[0].at("DATE_FROM"), QString(c.dateFrom).replace('/', separator));
    }
}

// Every backend is crossed with every price case, and the instances are named as backend, an
// underscore, then the case name.
INSTANTIATE_TEST_SUITE_P(Cases, ShelfImportPriceTest,
                         ::testing::Combine(::testing::ValuesIn(test::PosTestDatabase::All),
                                            ::testing::ValuesIn(PriceCases)),
                         [](const auto& info) {
                             return std::string(test::PosTestDatabase::backendName(
                                        std::get<0>(info.param))) +
                                    "_" + std::get<1>(info.param).name;
                         });

// --- Finding the item, on both databases -------------------------------------------------------

class ShelfImportTest : public ::testing::TestWithParam<Backend>
{
protected:
    // A new fixture, and so a new database and label folder, for each test and backend.
    void SetUp() override { f = std::make_unique<ShelfImportFixture>(GetParam()); }
    std::unique_ptr<ShelfImportFixture> f;
};

TEST_P(ShelfImportTest, FindsByPluCodeThenBarcodeThenAluCode)
{
    // DUAL is the barcode of one new item and the ALU code of another; 100012 is item 12's PLU
    // code and a new item's barcode; BLANK finds an item without a link id by PLU code first.
    f->db.exec("INSERT INTO MAS_STOCK (M_PLUCODE, M_SHORTDESC, M_BARCODE, M_ALU, M_PLULINKID) "
               "VALUES ('N-1', 'By barcode', 'DUAL', 'A-1', 'LNK-N1'), "
               "('N-2', 'By ALU code', 'B-2', 'DUAL', 'LNK-N2'), "
               "('N-3', 'Barcode twin', '" +
               Maker::pluCode(12) +
               "', 'A-3', 'LNK-N3'), "
               "('BLANK', 'No link', 'B-4', 'A-4', '  '), "
               "('N-5', 'Behind blank', 'BLANK', 'A-5', 'LNK-N5')");
    // The validation finds none of these codes, so what the rows hold is the import's.
    f->choices.codeKind = ItemLookup::MultipleBarcode;
    // 1 writes the item's short description as NAME, which is why item 12 appears without its
    // "#12".
    f->descriptionChoice = 1;
    f->writeShelf(ShelfImportFixture::line("0001", "2", "DUAL", 1) +
                  ShelfImportFixture::line("0001", "2", Maker::pluCode(12), 1) +
                  ShelfImportFixture::line("0001", "2", "BLANK", 1) +
                  ShelfImportFixture::line("0001", "2", Maker::aluCode(13), 1) +
                  ShelfImportFixture::line("0001", "2", "nothing", 1));
    // Traced: DUAL matches N-1's barcode before N-2's ALU code. Item 12's PLU code wins over N-3's
    // barcode. BLANK finds an item by PLU code whose link id is only spaces, so that item is
    // passed over and N-5's barcode is used. "nothing" finds no item.
    ASSERT_EQ(f->run(), ShelfFileImport::Outcome::Imported);
    const auto rows = f->stored();
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0].at("NAME"), "By barcode");
    EXPECT_EQ(rows[1].at("NAME"), "Café Crème 250g") << "short description of item 12";
    EXPECT_EQ(rows[2].at("NAME"), "Behind blank");
    EXPECT_EQ(rows[3].at("NAME"), "Jalapeño Salsa") << "item 13 by its ALU code";
    EXPECT_EQ(rows[3].at("PLUCODE"), "") << "the import never writes the codes";
    EXPECT_EQ(rows[4].at("NAME"), "<Not Found>");
    EXPECT_EQ(rows[4].at("PRICE"), "0");
    EXPECT_EQ(rows[4].at("COST"), "0");
    EXPECT_EQ(rows[4].at("UNIT"), "");
    EXPECT_EQ(f->notFound.size(), 5);
}

// Items are read ahead a few hundred lines at a time: every row of a long file, across those
// slices, holds the item its own line names, as a single-line import would give it.
TEST_P(ShelfImportTest, EveryLineOfALongFileFindsItsOwnItem)
{
    QByteArray file;
    QStringList codes;
    for (int i = 0; i < 1203; ++i) {
        const int item = 1 + i % 59;
        const QString code = i % 4 == 0   ? Maker::pluCode(item)
                             : i % 4 == 1 ? Maker::barcode(item)
                             : i % 4 == 2 ? Maker::aluCode(item)
                                          : QStringLiteral("NONE-%1").arg(i);
        codes << code;
        file += ShelfImportFixture::line("0001", "2", code, 1);
    }
    f->writeShelf(file);
    ASSERT_EQ(f->run(), ShelfFileImport::Outcome::Imported);

    // What each code names, asked of the server one find at a time, in the table's code page.
    platform::SqlTable& plu = f->data->tblPLU;
    const platform::ParadoxTextCodec codePage(1252);
    // Tries each key in the import's order and takes the first row found with a non-blank link id.
    // The description goes through code page 1252 and back, so it compares equal to the text the
    // label table stores.
    const auto expectedName = [&](const QString& code) {
        for (const char* key : {"M_PLUCODE", "M_BARCODE", "M_ALU"})
            if (plu.locate(QLatin1String(key), code) &&
                !LabelText::trimmed(plu.fieldAsText(QStringLiteral("M_PLULINKID"))).isEmpty())
                return codePage.decode(
                    codePage.encode(plu.fieldAsText(QStringLiteral("M_DESC")), 1000));
        return QStringLiteral("<Not Found>");
    };
    const auto rows = f->stored();
    ASSERT_EQ(rows.size(), size_t(codes.size()));
    for (qsizetype i = 0; i < codes.size(); ++i) {
        ASSERT_EQ(rows[size_t(i)].at("SCANCODE"), codes[i]) << "line " << i;
        ASSERT_EQ(rows[size_t(i)].at("NAME"), expectedName(codes[i])) << "line " << i;
    }
    // Only the lines with i % 4 == 0 are PLU codes: 0, 4, and so on up to 1200, which is 301
    // lines. The other 902 lines are misses.
    EXPECT_EQ(f->notFound.size(), 1203 - 301) << "the validation looks up PLU codes";
}

INSTANTIATE_TEST_SUITE_P(Backends, ShelfImportTest, ::testing::ValuesIn(test::PosTestDatabase::All),
                         [](const auto& info) {
                             return test::PosTestDatabase::backendName(info.param);
                         });

// --- The file and the table, on SQLite ---------------------------------------------------------

class ShelfImportFileTest : public ::testing::Test
{
protected:
    // File and table behaviour does not depend on the backend, so these tests run on SQLite only.
    ShelfImportFixture f{Backend::SQLite};

    // Reads the open, filtered table by row index, so it lists only the rows that pass the store
    // 0001 and format 2 filter.
    QStringList visibleCodes()
    {
        QStringList codes;
        const int field = f.table.fieldByName("SCANCODE").index();
        for (int row = 0; row < f.table.recordCount(); ++row)
            codes << f.table.rowValue(row, field).toString();
        return codes;
    }

    // Each entry is "store/format/code", and "//x" leaves store and format empty. The rows go in
    // through a second table, then refresh makes the fixture's table see them.
    void giveRows(const QStringList& storeFormatCode)
    {
        LabelTable writer;
        writer.setDatabaseName(f.folder());
        writer.open();
        std::vector<std::vector<std::pair<LabelField*, QVariant>>> rows;
        for (const QString& entry : storeFormatCode) {
            const QStringList parts = entry.split('/');
            rows.push_back({{&writer.fieldByName("LOCCODE"), parts[0]},
                            {&writer.fieldByName("FORMAT"), parts[1]},
                            {&writer.fieldByName("SCANCODE"), parts[2]}});
        }
        writer.appendRows(rows);
        f.table.refresh();
    }
};

TEST_F(ShelfImportFileTest, ReplacesEveryRowAndAddsOneRowPerLabel)
{
    giveRows({"0001/2/old-a", "0002/1/old-b", "//old-c"});
    const QString plu12 = Maker::pluCode(12);
    const QString plu13 = Maker::pluCode(13);
    // Traced: a count of 3 gives three rows, counts of 0 and -2 give none, and the other lines
    // give one row each, for six in total. A 0009/4 line whose item is found is stored as 0001/2.
    // LOST is not found, keeps 0009/4, and is hidden by the filter.
    f.writeShelf(ShelfImportFixture::line("0001", "2", plu12, 3) +
                 ShelfImportFixture::line("0001", "2", plu13, 0) +
                 ShelfImportFixture::line("0001", "2", plu13, -2) +
                 ShelfImportFixture::line("0009", "4", plu13, 1) +  // found: default store, format
                 ShelfImportFixture::line("0009", "4", "LOST", 1) + // not found: stays hidden
                 ShelfImportFixture::line("0001", "2", "LOST2", 1));
    ASSERT_EQ(f.run(), ShelfFileImport::Outcome::Imported);

    const auto rows = f.stored();
    ASSERT_EQ(rows.size(), 6u);
    for (int i = 0; i < 3; ++i) {
        // Each label is its own row with QTY 1, and there is no single row holding the count.
        EXPECT_EQ(rows[size_t(i)], rows[0]) << "identical rows";
        EXPECT_EQ(rows[size_t(i)].at("QTY"), "1");
    }
    EXPECT_EQ(rows[0].at("NAME"), "Café Crème 250g #12");
    EXPECT_EQ(rows[0].at("DATE_FROM"), LabelText::date(f.clock.today()))
        << "written by the validation";
    EXPECT_EQ(rows[3].at("LOCCODE"), "0001");
    EXPECT_EQ(rows[3].at("FORMAT"), "2");
    EXPECT_EQ(rows[4].at("LOCCODE"), "0009");
    EXPECT_EQ(rows[4].at("FORMAT"), "4");
    EXPECT_EQ(rows[4].at("PLUCODE"), "");
    EXPECT_EQ(rows[5].at("NAME"), "<Not Found>");

    EXPECT_TRUE(f.table.filtered());
    // The filter is back on after the import, so the hidden 0009/4 row is left out.
    EXPECT_EQ(visibleCodes(), QStringList({plu12, plu12, plu12, plu13, "LOST2"}));
    EXPECT_EQ(f.hookCalls, 0) << "the before-insert hook was detached";
    ASSERT_TRUE(f.table.beforeInsert()) << "and attached again";
    EXPECT_EQ(f.notFound, QStringList({"LOST", "LOST2"}));
}

// A count that does not parse throws ConversionError. The rows already written for earlier lines
// stay, the later lines are never read, and the table comes back filtered, hooked and in Browse
// state.
TEST_F(ShelfImportFileTest, ACountThatIsNoWholeNumberStopsAtItsLineAndKeepsEarlierRows)
{
    const struct
    {
        QByteArray badLine;
        QString message;
    } cases[] = {
        {"0001  2     100012                abc", "'abc' is not a valid integer value"},
        {"0001  2     100012", "'' is not a valid integer value"},
        {"", "'' is not a valid integer value"},
        {"0001  2     100012                1.5", "'1.5' is not a valid integer value"},
    };
    // Each case rewrites Shelf.TXT and runs again. The run replaces the previous rows, so each
    // case ends with the two labels of its first line.
    for (const auto& c : cases) {
        f.writeShelf(ShelfImportFixture::line("0001", "2", Maker::pluCode(12), 2) + c.badLine +
                     "\r\n" + ShelfImportFixture::line("0001", "2", Maker::pluCode(13), 1));
        try {
            f.run();
            ADD_FAILURE() << "no error for " << c.badLine.constData();
        } catch (const platform::ConversionError& error) {
            EXPECT_EQ(error.message(), c.message);
        }
        EXPECT_EQ(f.stored().size(), 2u) << c.badLine.constData();
        EXPECT_TRUE(f.table.filtered());
        EXPECT_TRUE(f.table.beforeInsert());
        EXPECT_EQ(f.table.state(), LabelTable::State::Browse);
        EXPECT_EQ(visibleCodes().size(), 2);
    }
}

TEST_F(ShelfImportFileTest, AHundredThousandLabelsOnOneLineAreAHundredThousandRows)
{
    // A single line asks for 100000 labels. The table must hold all of them, plus the next line's
    // row.
    f.writeShelf(ShelfImportFixture::line("0001", "2", Maker::pluCode(12), 100000) +
                 ShelfImportFixture::line("0001", "2", Maker::pluCode(13), 1));
    ASSERT_EQ(f.run(), ShelfFileImport::Outcome::Imported);
    EXPECT_EQ(f.table.recordCount(), 100001);

    LabelTable reader;
    reader.setDatabaseName(f.folder());
    reader.open();
    ASSERT_EQ(reader.recordCount(), 100001);
    const int name = reader.fieldByName("NAME").index();
    EXPECT_EQ(reader.rowValue(0, name).toString(), "Café Crème 250g #12");
    // The last row of the long run and the first row of the next line, which sits at index 100000.
    EXPECT_EQ(reader.rowValue(99999, name).toString(), "Café Crème 250g #12");
    EXPECT_EQ(reader.rowValue(100000, name).toString(), "Jalapeño Salsa #13");
}

TEST_F(ShelfImportFileTest, ReadsAnyLineEndsStopsAtNulAndTrimsControls)
{
    const QByteArray plu12 = Maker::pluCode(12).toLatin1();
    // Pads a field on the right with spaces to the given width.
    const auto pad = [](const QByteArray& field, int width) {
        return field.leftJustified(width, ' ');
    };
    // The line ends in a lone CR, and the tab after the code is trimmed off the scan code.
    QByteArray text = "0001  2     " + pad(plu12 + "\t", 20) + "     1\r";       // CR
    // Tabs are used as padding, and the text after the count is ignored. The line ends in a lone
    // LF.
    text += "\t0001 2\t    " + pad("\t" + plu12 + "\t", 20) + "\t    1 extra\n"; // tabs, LF
    // Byte 0xE9 is kept as Latin-1 é in the store code. This code is not found and is stored as
    // written.
    text += "Caf\xe9  2     " + pad("nobody", 20) + "     1\r\n";                // 8-bit, CRLF
    text += "0001  2     " + plu12;                                              // short line
    // Everything after the NUL is ignored, so the short line just before it has no count.
    text += QByteArray(1, '\0') + "garbage that is never read\r\n";
    f.writeShelf(text);
    // The last line is cut short by the NUL: it has no count, and stops the import there.
    EXPECT_THROW(f.run(), platform::ConversionError);
    const auto rows = f.stored();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].at("SCANCODE"), QString::fromLatin1(plu12));
    EXPECT_EQ(rows[1].at("NAME"), "Café Crème 250g #12");
    EXPECT_EQ(rows[2].at("LOCCODE"), QString::fromLatin1("Caf\xe9"));
}

TEST_F(ShelfImportFileTest, AnEmptyFileEmptiesTheTableAndTurnsTheFilterBackOn)
{
    giveRows({"0001/2/a", "0002/3/b"});
    f.writeShelf("");
    ASSERT_EQ(f.run(), ShelfFileImport::Outcome::Imported);
    EXPECT_TRUE(f.stored().empty());
    EXPECT_TRUE(f.table.filtered());
    EXPECT_TRUE(f.table.beforeInsert());
}

// A missing file, a directory or a pipe under the file's name all return FileNotFound before the
// table is touched. If the import opened the pipe, this test would hang, because nothing writes to
// it.
TEST_F(ShelfImportFileTest, AMissingOrUnreadableFileLeavesTheTableAsItWas)
{
    giveRows({"0001/2/a", "0002/3/b"});
    EXPECT_EQ(f.run(), ShelfFileImport::Outcome::FileNotFound);
    EXPECT_EQ(f.stored().size(), 2u);
    EXPECT_EQ(ShelfFileImport::fileNotFoundMessage("/x/Shelf.TXT"),
              "File Not Found!\n\r\n\r/x/Shelf.TXT");

    // A folder or a pipe of that name is no shelf file: it is not found, as a missing file is.
    ASSERT_TRUE(QDir().mkpath(f.folder() + "Shelf.TXT"));
    EXPECT_EQ(f.run(), ShelfFileImport::Outcome::FileNotFound);
    ASSERT_TRUE(QDir().rmdir(f.folder() + "Shelf.TXT"));
    ASSERT_EQ(mkfifo(QFile::encodeName(f.folder() + "Shelf.TXT").constData(), 0600), 0);
    EXPECT_EQ(f.run(), ShelfFileImport::Outcome::FileNotFound);
    EXPECT_EQ(f.stored().size(), 2u);
    // Only "a" is store 0001, format 2, and so visible through the filter.
    EXPECT_EQ(visibleCodes(), QStringList{"a"});
}

} // namespace

} // namespace shelvix::labels
