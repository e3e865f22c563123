/*
 * Checks PriceFormat's two-decimal text, SplitPiece's choice of the piece between delimiters, and
 * LabelPriceSplit::calcFields. calcFields fills PRICE_DOLLOR and PRICE_CENT for every row of a
 * filtered table, and again for the current row when its price changes.
 */
#include "labels/table/LabelPriceSplit.h"

#include "LabelTableFixture.h"
#include "labels/table/PriceFormat.h"
#include "support/ScopedLocale.h"

#include <QLocale>

namespace shelvix::labels {

namespace {

TEST(PriceFormat, RoundsHalfAwayFromZeroOnEighteenDigits)
{
    const struct
    {
        double value;
        const char* expected;
    } cases[] = {
        {12.5, "12.50"},
        {3, "3.00"},
        {0.05, "0.05"},
        {1234.567, "1234.57"},
        {9.999, "10.00"},
        {0, "0.00"},
        {0.125, "0.13"},
        {2.675, "2.67"},
        {1.005, "1.00"},
        {-12.5, "-12.50"},
        {-0.125, "-0.13"},
        {-0.001, "0.00"},
        {0.995, "0.99"},
        {1e15, "1000000000000000.00"},
        {123456789.125, "123456789.13"},
    };
    // Halves of exact values round away from zero, as 0.125 and -0.125 do. 2.675, 1.005 and 0.995
    // round down because their double values lie just below the half, and -0.001 gives "0.00" with
    // no minus sign.
    for (const auto& c : cases)
        EXPECT_EQ(PriceFormat::format(c.value, u'.'), QLatin1String(c.expected)) << c.value;
    // The separator argument stands in for the point in the result.
    EXPECT_EQ(PriceFormat::format(12.5, u','), QStringLiteral("12,50"));
}

TEST(SplitPiece, PiecesBetweenDelimitersAndLineBreaks)
{
    using LabelPriceSplit::SplitPiece;
    const struct
    {
        const char* text;
        const char* delimiter;
        int index;
        const char* expected;
    } cases[] = {
        {"12.50", ".", 0, "12"},    {"12.50", ".", 1, "50"},   {"12.50", ".", 2, ""},
        {"12,50", ".", 0, "12,50"}, {"12,50", ".", 1, ""},     {"", ".", 0, ""},
        {"a.b.c", ".", 2, "c"},     {".x", ".", 0, ""},        {".x", ".", 1, "x"},
        {"a.", ".", 1, ""},         {"a\r\nb.c", ".", 1, "b"}, {"a\nb", ".", 1, "b"},
        {"a.b", ".", -1, ""},
    };
    // Pieces are counted from 0. A text without the delimiter is piece 0 as a whole, and an index
    // past the last piece or below 0 gives empty. A line break also separates pieces, so in
    // "a\r\nb.c" piece 1 is "b".
    for (const auto& c : cases)
        EXPECT_EQ(SplitPiece(QLatin1String(c.text), QLatin1String(c.delimiter), c.index),
                  QLatin1String(c.expected))
            << c.text << " " << c.index;
}

class PriceSplitTable : public LabelTableFixture
{
protected:
    std::pair<QString, QString> split(LabelTable& table, int row)
    {
        // Reads the values through rowValues, so rows other than the current one are checked as
        // well.
        const auto values = table.rowValues(row);
        return {
            values[size_t(table.fieldByName(QStringLiteral("PRICE_DOLLOR")).index())].toString(),
            values[size_t(table.fieldByName(QStringLiteral("PRICE_CENT")).index())].toString()};
    }
};

TEST_F(PriceSplitTable, CalculatedFieldsSplitThePriceOfEveryRow)
{
    addRows({{"a", "1", "1", 12.5},
             {"b", "1", "1", 9.999},
             {"c", "1", "1", {}},
             {"d", "1", "1", 0.05}});
    LabelTable table;
    table.setOnCalcFields(LabelPriceSplit::calcFields);
    openFiltered(table, QStringLiteral("1"), 1);
    // The cent part keeps its point. 9.999 rounds to 10.00 before the split, and an empty price
    // splits as "0" and ".00".
    EXPECT_EQ(split(table, 0), std::make_pair(QStringLiteral("12"), QStringLiteral(".50")));
    EXPECT_EQ(split(table, 1), std::make_pair(QStringLiteral("10"), QStringLiteral(".00")));
    EXPECT_EQ(split(table, 2), std::make_pair(QStringLiteral("0"), QStringLiteral(".00")));
    EXPECT_EQ(split(table, 3), std::make_pair(QStringLiteral("0"), QStringLiteral(".05")));
    // The current row's fields follow a change at once.
    table.first();
    EXPECT_EQ(table.fieldByName(QStringLiteral("PRICE_DOLLOR")).asString(), QStringLiteral("12"));
    // Setting PRICE on the current row recalculates both parts at once, without waiting for a
    // post.
    table.edit();
    table.fieldByName(QStringLiteral("PRICE")).setAsFloat(1234.567);
    EXPECT_EQ(table.fieldByName(QStringLiteral("PRICE_DOLLOR")).asString(), QStringLiteral("1234"));
    EXPECT_EQ(table.fieldByName(QStringLiteral("PRICE_CENT")).asString(), QStringLiteral(".57"));
}

TEST_F(PriceSplitTable, DecimalCommaGoesWholeIntoTheDollarPart)
{
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    addRows({{"a", "1", "1", 12.5}});
    LabelTable table;
    table.setOnCalcFields(LabelPriceSplit::calcFields);
    openFiltered(table, QStringLiteral("1"), 1);
    // With a decimal comma the price text has no '.', so all of "12,50" is piece 0 and the cent
    // part is the point followed by an empty piece 1.
    EXPECT_EQ(split(table, 0), std::make_pair(QStringLiteral("12,50"), QStringLiteral(".")));
}

} // namespace

} // namespace shelvix::labels
