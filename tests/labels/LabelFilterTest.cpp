/*
 * Checks labelFilter, the text that selects one store and format slice of the label table, and how
 * LabelTable applies it. The tests cover exact matching, store codes that are only ever compared
 * as quoted literals, empty or too-long codes that match nothing, and unreadable filters that are
 * refused while the previous filter stays in force.
 */
#include "LabelTableFixture.h"
#include "platform/errors/AppError.h"

namespace shelvix::labels {

namespace {

class LabelFilterTest : public LabelTableFixture
{
};

TEST_F(LabelFilterTest, ShowsExactlyTheStoreAndFormatSlice)
{
    // Rows b, c, e, f, g and h each differ from the 0001/2 slice in one value, such as a trailing
    // blank, an empty store or format, or "02", so only a and d are shown.
    addRows({{"a", "0001", "2"},
             {"b", "0001", "1"},
             {"c", "0002", "2"},
             {"d", "0001", "2"},
             {"e", "", "2"},
             {"f", "0001", ""},
             {"g", "0001 ", "2"},
             {"h", "0001", "02"}});
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 2);
    EXPECT_EQ(table.filter(), QStringLiteral("LocCode='0001' And Format=2"));
    EXPECT_EQ(scanCodes(table), QStringList({"a", "d"}));

    table.setFilter(labelFilter(QStringLiteral("0001"), 1));
    EXPECT_EQ(scanCodes(table), QStringList({"b"}));
    // With filtering off, all 8 rows show again.
    table.setFiltered(false);
    EXPECT_EQ(table.recordCount(), 8);
}

// Whatever a store code holds, it is only ever compared as a literal.
TEST_F(LabelFilterTest, StoreCodeIsAlwaysALiteral)
{
    const QString hostile[] = {
        QStringLiteral("x' Or LocCode<>'"),
        QStringLiteral("' Or 1=1 Or '"),
        QStringLiteral("0001' And Format=1 Or Format='2"),
        QStringLiteral("A=B"),
        QStringLiteral("And"),
        QStringLiteral("''"),
        QStringLiteral("O'Neil"),
        // Placeholder marks: a store code is never read as a place for the format number.
        QStringLiteral("S%2X"),
        QStringLiteral("A%1"),
        QStringLiteral("%1%2%3"),
        QStringLiteral("%L1"),
    };
    std::vector<Label> rows = {{"plain", "0001", "2"}, {"other", "0002", "2"}};
    // Each code gets a row whose store is its first 10 characters, because that is all the store
    // field holds.
    for (const QString& store : hostile)
        rows.push_back({QStringLiteral("own ") + store, store.left(10), QStringLiteral("2")});
    addRows(rows);
    for (const QString& store : hostile) {
        LabelTable table;
        openFiltered(table, store, 2);
        // A code longer than 10 characters can equal no stored store, so it must select nothing
        // rather than the row holding its cut prefix.
        const QStringList expected =
            store.size() <= 10 ? QStringList{QStringLiteral("own ") + store} : QStringList{};
        EXPECT_EQ(scanCodes(table), expected) << store.toStdString();
    }
}

TEST_F(LabelFilterTest, EmptyStoreCodeAndLongStoreCodeSelectNothing)
{
    addRows({{"a", "", "1"}, {"b", "0123456789", "1"}});
    LabelTable empty;
    openFiltered(empty, QString(), 1);
    EXPECT_EQ(empty.recordCount(), 0);
    LabelTable longer;
    openFiltered(longer, QStringLiteral("0123456789X"), 1);
    EXPECT_EQ(longer.recordCount(), 0);
}

TEST_F(LabelFilterTest, UnreadableFilterIsRefusedAndLeavesTheSliceAlone)
{
    addRows({{"a", "0001", "1"}});
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 1);
    // An unclosed quote, an added Or and an unknown field are each refused with DatabaseError.
    EXPECT_THROW(table.setFilter(QStringLiteral("LocCode='0001")), platform::DatabaseError);
    EXPECT_THROW(table.setFilter(QStringLiteral("LocCode='0001' Or Format=1")),
                 platform::DatabaseError);
    EXPECT_THROW(table.setFilter(QStringLiteral("Nothing='1'")), platform::DatabaseError);
    // After the three refusals, the filter text and the shown rows are still those of the last
    // accepted filter.
    EXPECT_EQ(table.filter(), QStringLiteral("LocCode='0001' And Format=1"));
    EXPECT_EQ(scanCodes(table), QStringList({"a"}));
}

} // namespace

namespace {

TEST(LabelFilterText, QuotesTheStoreAndWritesTheFormatNumber)
{
    // Quotes in the store are doubled inside the literal, an empty store still gives the empty
    // literal '', and %1 or %2 in the store stay as written, so the format number is never put
    // into them.
    EXPECT_EQ(labelFilter("0001", 2), "LocCode='0001' And Format=2");
    EXPECT_EQ(labelFilter("O'Neil's", 5), "LocCode='O''Neil''s' And Format=5");
    EXPECT_EQ(labelFilter("", 0), "LocCode='' And Format=0");
    EXPECT_EQ(labelFilter("S%2X", 2), "LocCode='S%2X' And Format=2");
    EXPECT_EQ(labelFilter("A%1", 3), "LocCode='A%1' And Format=3");
}

} // namespace

} // namespace shelvix::labels
