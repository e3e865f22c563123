/*
 * Checks that ItemLookup, called from the SCANCODE validate handler while a label row is entered,
 * fills that row from a generated point-of-sale database or reports the code it could not find.
 * Every case in Cases runs against every backend in PosTestDatabase::All. A case gives the code to
 * scan, the code kind, the price type and level, and the field texts expected afterwards; date
 * placeholders in those texts are turned into dates from the test clock before comparing. Two
 * plain tests check the fixed not-found message and the scan query texts, and LabelText's trimming
 * and regional date writing.
 */
#include "labels/pos/ItemLookup.h"

#include "labels/pos/Clock.h"
#include "labels/pos/PosMasterData.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "labels/table/LabelText.h"
#include "support/PosTestDatabase.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"
#include "tool/PosDatabaseMaker.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace shelvix::labels {

namespace {

using Backend = test::PosTestDatabase::Backend;
namespace Maker = PosDatabaseMaker;

// One field the row must hold after the lookup, compared as text once expand has replaced any date
// placeholder.
struct Expect
{
    const char* field;
    QString value; // "{today}", "{today-7}", "{today+7}" stand for those dates
};

// One lookup scenario; codeKind, priceType and priceLevel go into ItemLookup::Choices around the
// fixed store "0001" and format 2 that the test supplies.
struct LookupCase
{
    const char* name;
    // code and searched are called only while the test runs; searched is called only when found is
    // false, so the found cases leave it empty.
    std::function<QString()> code;
    // As the cases use it: 0 PLU code, 1 ALU code, 2 barcode, 3 the extra barcode table, and -1 no
    // kind chosen, which finds nothing.
    int codeKind;
    // 0 is the normal price, 1 the first offer and 2 the second offer, going by the cases that use
    // each value.
    int priceType;
    // The level is passed as text; "9" names a level the item has no price for, so PRICE comes
    // back as "0".
    QString priceLevel;
    bool found;
    std::function<QString()> searched; // the code the not-found message names
    std::vector<Expect> expects;       // not found: every field but SCANCODE stays empty
};

// Lets gtest name a case by its name in failure output instead of printing the raw bytes of the
// struct and its std::function members.
void PrintTo(const LookupCase& c, std::ostream* os)
{
    *os << c.name;
}

// expand compares values with this exact text, so a case must use Today or the identical literal
// to get today's date.
const QString Today = QStringLiteral("{today}");

// The full row for item 12 found at price level 1 with the normal price; both dates are today, and
// the other cases start from it or list only the fields they care about.
std::vector<Expect> item12AtLevel1()
{
    return {{"NAME", "Café Crème 250g #12"},
            {"SHORTDESC", "Café Crème 250g"},
            {"OTHERDESC", "Café Crème 250g (autre) #12"},
            {"UNIT", "PCS"},
            {"COST", "4.94"},
            {"ORDER_QTY", "0"},
            {"MIN_LEVEL", "2"},
            {"NORM_LEVEL", "10.5"},
            {"GROUP", "G2"},
            {"DEPARTMENT", "D0"},
            {"CATEGORY", "C5"},
            {"BRAND", "B0"},
            {"COLOR", "Aquama"}, // 10 characters cut to the field's 6
            {"SIZE", "500g"},
            {"PLUCODE", Maker::pluCode(12)},
            {"ALUCODE", Maker::aluCode(12)},
            {"BARCODE", Maker::barcode(12)},
            {"LOCCODE", "0001"},
            {"FORMAT", "2"},
            {"QTY", "1"},
            {"PRICE", "7.99"},
            {"DATE_FROM", Today},
            {"DATE_TO", Today}};
}

// Returns a copy of base with the value of each named field replaced; a change that names a field
// absent from base is dropped, not added. For example, with(item12AtLevel1(), {{"PRICE", "0"}})
// keeps all 23 fields and changes only PRICE.
std::vector<Expect> with(std::vector<Expect> base, const std::vector<Expect>& changes)
{
    for (const Expect& change : changes)
        for (Expect& e : base)
            if (QLatin1String(e.field) == QLatin1String(change.field))
                e.value = change.value;
    return base;
}

// clang-format off
const LookupCase Cases[] = {
    {"pluCode", [] { return Maker::pluCode(12); }, 0, 0, "1", true, {}, item12AtLevel1()},
    {"aluCode", [] { return Maker::aluCode(12); }, 1, 0, "1", true, {}, item12AtLevel1()},
    {"barcode", [] { return Maker::barcode(12); }, 2, 0, "1", true, {}, item12AtLevel1()},
    {"extraBarcode", [] { return Maker::extraBarcode(12, 1); }, 3, 0, "1", true, {},
     item12AtLevel1()},
    {"linkIdUnderMultipleBarcode", [] { return Maker::linkId(12); }, 3, 0, "1", true, {},
     item12AtLevel1()},
    {"extraBarcodeOfNoItemNamesTheLinkId", [] { return QStringLiteral("2999999999993"); }, 3, 0,
     "1", false, [] { return QStringLiteral("NO-SUCH-ITEM"); }, {}},
    {"pluCodeUnderBarcodeKind", [] { return Maker::pluCode(12); }, 2, 0, "1", false,
     [] { return Maker::pluCode(12); }, {}},
    {"otherLetterCase", [] { return Maker::aluCode(12).toLower(); }, 1, 0, "1", false,
     [] { return Maker::aluCode(12).toLower(); }, {}},
    {"blanksAroundTheCode", [] { return " " + Maker::pluCode(12) + " "; }, 0, 0, "1", false,
     [] { return " " + Maker::pluCode(12) + " "; }, {}},
    {"partOfACode", [] { return Maker::pluCode(12).left(4); }, 0, 0, "1", false,
     [] { return Maker::pluCode(12).left(4); }, {}},
    {"sqlFragment", [] { return QStringLiteral("' OR '1'='1"); }, 0, 0, "1", false,
     [] { return QStringLiteral("' OR '1'='1"); }, {}},
    {"sqlStatement", [] { return QStringLiteral("x'; DELETE FROM MAS_STOCK; --"); }, 1, 0, "1",
     false, [] { return QStringLiteral("x'; DELETE FROM MAS_STOCK; --").left(20); }, {}},
    {"emptyCode", [] { return QString(); }, 0, 0, "1", false, [] { return QString(); }, {}},
    {"noCodeKindChosen", [] { return Maker::pluCode(12); }, -1, 0, "1", false,
     [] { return Maker::pluCode(12); }, {}},
    {"blankLinkIdGivesThePlaceholder", [] { return Maker::pluCode(Maker::BlankLinkItem); }, 0, 0,
     "1", true, {},
     {{"NAME", "<Not Found>"}, {"SHORTDESC", "<Not Found>"}, {"OTHERDESC", "<Not Found>"},
      {"UNIT", ""}, {"COST", "0"}, {"ORDER_QTY", "0"}, {"MIN_LEVEL", "0"}, {"NORM_LEVEL", "0"},
      {"GROUP", ""}, {"COLOR", ""}, {"PRICE", "0"}, {"LOCCODE", "0001"}, {"FORMAT", "2"},
      {"QTY", "1"}, {"PLUCODE", ""}, {"BARCODE", ""}, {"DATE_FROM", ""}, {"DATE_TO", ""}}},
    {"missingPriceRow", [] { return Maker::pluCode(31); }, 0, 1, "2", true, {},
     {{"PRICE", "0"}, {"DATE_FROM", Today}, {"DATE_TO", Today}}},
    {"unknownPriceLevel", [] { return Maker::pluCode(12); }, 0, 0, "9", true, {},
     with(item12AtLevel1(), {{"PRICE", "0"}})},
    {"currentFirstOffer", [] { return Maker::pluCode(21); }, 0, 1, "1", true, {},
     {{"PRICE", "11.24"}, {"DATE_FROM", "{today-7}"}, {"DATE_TO", "{today+7}"}}},
    {"emptyFirstOffer", [] { return Maker::pluCode(30); }, 0, 1, "1", true, {},
     {{"PRICE", ""}, {"DATE_FROM", "30/12/1899"}, {"DATE_TO", "30/12/1899"}}},
    {"secondOffer", [] { return Maker::pluCode(30); }, 0, 2, "1", true, {},
     {{"PRICE", "13.59"}, {"DATE_FROM", "{today-7}"}, {"DATE_TO", "{today+7}"}}},
    {"normalPriceAtAnotherLevel", [] { return Maker::pluCode(30); }, 0, 0, "3", true, {},
     {{"PRICE", "14.44"}, {"DATE_FROM", Today}, {"DATE_TO", Today}}},
};
// clang-format on

class ItemLookupTest : public ::testing::TestWithParam<std::tuple<Backend, LookupCase>>
{
protected:
    // Each test gets its own database for its backend, and a new empty label table file in a
    // temporary folder that is opened without any store or format filter.
    void SetUp() override
    {
        db = std::make_unique<test::PosTestDatabase>(std::get<0>(GetParam()));
        // The master data is read from the program folder of the generated database and must be
        // opened before ItemLookup reads it.
        data = std::make_unique<PosMasterData>(db->programFolder());
        data->open();
        LabelTableLayout::create(labels.path() + QStringLiteral("/Shelvix.DB"));
        // LabelTable takes the folder, ending in '/', in which create has just written Shelvix.DB.
        table.setDatabaseName(labels.path() + u'/');
        table.open();
        // The offers of the generated database are relative to the day it was made.
        clock.setToday(QDate::currentDate());
    }

    // Turns a placeholder into the text LabelText::date writes for the clock's day, or for 7 days
    // before or after it; any other value is returned as written. With today as 7 March 2026 in a
    // '/' locale, "{today-7}" becomes "28/02/2026".
    QString expand(const QString& value) const
    {
        const QDate today = clock.today();
        if (value == Today)
            return LabelText::date(today);
        if (value == QLatin1String("{today-7}"))
            return LabelText::date(today.addDays(-7));
        if (value == QLatin1String("{today+7}"))
            return LabelText::date(today.addDays(7));
        return value;
    }

    std::unique_ptr<test::PosTestDatabase> db;
    std::unique_ptr<PosMasterData> data;
    QTemporaryDir labels;
    LabelTable table;
    Clock clock;
};

TEST_P(ItemLookupTest, FillsTheRowOrNamesTheCodeNotFound)
{
    const LookupCase& c = std::get<1>(GetParam());
    // The lookup reads the opened master data and takes "today" from the same clock that expand
    // uses, so the expected dates match the written ones.
    ItemLookup lookup(*data, clock);
    ItemLookup::Choices choices{c.codeKind, "0001", 2, c.priceType, c.priceLevel};
    ItemLookup::Result result;
    // The lookup runs inside the validate handler, so setting SCANCODE below is what starts it.
    // result is captured by reference and is checked after post.
    table.fieldByName("SCANCODE").setOnValidate([&](LabelField& field) {
        result = lookup.fill(table, field.asString(), choices);
    });

    table.append();
    // The code function is called again for the last check, so it must give the same text each
    // time it is called.
    table.fieldByName("SCANCODE").setAsString(c.code());
    table.post();

    EXPECT_EQ(result.found, c.found);
    if (!c.found) {
        EXPECT_EQ(result.searchedCode, c.searched());
        // On not found, every stored field except SCANCODE must stay empty; calculated fields are
        // skipped because they are derived rather than stored.
        for (const auto& field : table.fields()) {
            if (field->fieldName() != "SCANCODE" && !field->calculated()) {
                EXPECT_TRUE(field->isNull()) << field->fieldName().toStdString();
            }
        }
    }
    for (const Expect& e : c.expects)
        EXPECT_EQ(table.fieldByName(QLatin1String(e.field)).asString(), expand(e.value)) << e.field;
    // SCANCODE keeps at most 20 characters, so a longer code, such as the one in the sqlStatement
    // case, is compared by its first 20; that case's searched code is cut the same way.
    EXPECT_EQ(table.fieldByName("SCANCODE").asString(), c.code().left(20));
}

// Each case runs once per backend, and the test is named by the backend's name, '_' and the case
// name.
INSTANTIATE_TEST_SUITE_P(
    Cases, ItemLookupTest,
    ::testing::Combine(::testing::ValuesIn(test::PosTestDatabase::All), ::testing::ValuesIn(Cases)),
    [](const auto& info) {
        return std::string(test::PosTestDatabase::backendName(std::get<0>(info.param))) + "_" +
               std::get<1>(info.param).name;
    });

TEST(ItemLookupText, NotFoundMessageAndScanQueryTexts)
{
    // The code comes after the message text and two "\n\r" pairs.
    EXPECT_EQ(ItemLookup::notFoundMessage("123"), "Error - Code not found!\n\r\n\r123");
    // The first argument picks the code column and table in the same way as codeKind; the second
    // picks the name column: 0 M_Desc, 1 M_ShortDesc, 2 M_ODesc.
    EXPECT_EQ(ItemLookup::scanQueryText(0, 0),
              QStringList{"Select S.M_PlulinkID, S.M_Plucode Scan_Code, S.M_Desc Name "
                          "From Mas_Stock S Where S.M_Active='T' "});
    EXPECT_EQ(ItemLookup::scanQueryText(2, 1),
              QStringList{"Select S.M_PlulinkID, S.M_Barcode Scan_Code, S.M_ShortDesc Name "
                          "From Mas_Stock S Where S.M_Active='T' "});
    EXPECT_EQ(ItemLookup::scanQueryText(3, 2),
              QStringList{"Select B.M_PlulinkID, B.M_Barcode Scan_Code, S.M_ODesc Name "
                          "From Mas_Stock_Barcode B inner Join Mas_Stock S on "
                          "S.m_plulinkid=B.m_plulinkid and S.M_Active='T' "});
    // With no code kind and no name column, only the From and Where part is left, with no Select
    // list.
    EXPECT_EQ(ItemLookup::scanQueryText(-1, -1),
              QStringList{"From Mas_Stock S Where S.M_Active='T' "});
}

TEST(LabelTextTest, TrimsControlsAndWritesDatesInTheRegionalPattern)
{
    // Characters with codes up to 32, here tab, \x01, CR, LF, spaces and NUL, are cut from both
    // ends, while the space inside "ab c" stays.
    EXPECT_EQ(LabelText::trimmed(QString("\t\x01 ab c\r\n ") + QChar(0)), "ab c");
    EXPECT_EQ(LabelText::trimmed(QString::fromLatin1("\xa0x\xa0")),
              QString::fromLatin1("\xa0x\xa0"))
        << "only codes up to 32 are trimmed";
    // Day/month/year with the regional numeric separator, '/' where the regional settings name
    // none (the C locale's short date "d MMM yyyy").
    const struct
    {
        QLocale locale;
        const char* day;
        const char* zero;
    } cases[] = {
        {QLocale::c(), "07/03/2026", "30/12/1899"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "07/03/2026", "30/12/1899"},
        {QLocale(QLocale::English, QLocale::UnitedStates), "07/03/2026", "30/12/1899"},
        {QLocale(QLocale::German, QLocale::Germany), "07.03.2026", "30.12.1899"},
        {QLocale(QLocale::Dutch, QLocale::Netherlands), "07-03-2026", "30-12-1899"},
    };
    // Each ScopedLocale sets the locale only for its own iteration; 30 December 1899 is written in
    // the same pattern as any other date.
    for (const auto& c : cases) {
        const test::ScopedLocale locale(c.locale);
        EXPECT_EQ(LabelText::date(QDate(2026, 3, 7)), c.day) << c.locale.name().toStdString();
        EXPECT_EQ(LabelText::date(QDate(1899, 12, 30)), c.zero) << c.locale.name().toStdString();
    }
}

} // namespace

} // namespace shelvix::labels
