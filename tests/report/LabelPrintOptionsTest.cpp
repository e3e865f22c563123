/*
 * Checks how the page builder places records on the built-in 3 x 7 label layout when a start
 * label, a copy count or slot outlines are asked for, and that the preview's page cache lays out
 * the same pages. Each case builds a fresh Job and pulls pages from PageBuilder::buildNext until
 * it returns false. slotRows turns each page into a slot-to-record vector, so whole pages compare
 * against vectors built from expectedSlots and run. The outline test counts frames that carry no
 * record, which are the slot outlines rather than label content.
 */
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/layout/PageBuilder.h"
#include "report/layout/PageCache.h"
#include "support/LabelRows.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Only text objects of this element are read, so each label is counted once however many objects
// it draws.
constexpr int NameElement = 0;

// The labels of a page of the built-in layout (3 x 7, 21 slots) as slot -> pipeline row; -1 for
// an empty slot.
std::vector<qint64> slotRows(const Page& page)
{
    std::vector<qint64> rows(21, -1);
    // Slots are numbered across then down, slot = row * 3 + column. A name text sits 3175 in from
    // its slot's left edge, so its left edge minus 3175 must exactly match one of these slot
    // edges. An unmatched edge gives column 3, which fails the check below.
    const Micrometres columns[] = {6350, 72116, 137882};
    for (const DrawObject& object : page.objects) {
        if (object.kind != DrawObject::Kind::Text || object.element != NameElement)
            continue;
        const int column = static_cast<int>(
            std::find(std::begin(columns), std::end(columns), object.box.left() - 3175) -
            std::begin(columns));
        // Integer division maps any top inside a slot to its row: a top of 46302 gives (46302 -
        // 6350) / 36777 = 1.
        const int row = (object.box.top() - 6350) / 36777;
        EXPECT_LT(column, 3);
        // A second name text in an occupied slot means two labels were drawn on top of each other.
        EXPECT_EQ(rows[row * 3 + column], -1) << "two labels in slot " << row * 3 + column;
        rows[row * 3 + column] = object.record;
    }
    return rows;
}

// firstSlot is zero-based, so a start label of 5 is firstSlot 4. Records fill the slots that
// follow in order, and all other slots stay -1.
std::vector<qint64> expectedSlots(int firstSlot, std::vector<qint64> records)
{
    std::vector<qint64> rows(21, -1);
    for (size_t i = 0; i < records.size(); ++i)
        rows[firstSlot + i] = records[i];
    return rows;
}

// Repeats each record copies times before moving to the next, so run(0, 1, 2) is {0, 0, 1, 1}.
std::vector<qint64> run(qint64 from, qint64 to, int copies)
{
    std::vector<qint64> records;
    for (qint64 r = from; r <= to; ++r)
        for (int c = 0; c < copies; ++c)
            records.push_back(r);
    return records;
}

struct Job
{
    explicit Job(int rows) : source(test::LabelRows::source(test::LabelRows::numbered(rows)))
    {
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
    }
    // Declared before pipeline, so it is built before the constructor hands its raw pointer to the
    // pipeline and destroyed after the pipeline.
    std::unique_ptr<MemoryDataSource> source;
    DBPipeline pipeline;
    ReportLayout layout = BuiltInLabelLayout::create();
};

TEST(LabelPrintOptions, StartLabelAndCopiesPlaceEachRowInItsSlots)
{
    // Worked through the first case: starting at label 5 leaves slots 0-3 empty, so page 1 holds
    // rows 0-16 in slots 4-20 and page 2 takes the other 13. With 3 copies, 10 rows make 30
    // labels: 21 on page 1 and 9 on page 2.
    const struct
    {
        const char* what;
        int rows;
        LabelPrintOptions options;
        std::vector<std::vector<qint64>> pages; // slot -> row, page by page
    } cases[] = {
        {"start at 5, 30 rows: slots 1-4 of page 1 empty",
         30,
         {5, 1, false},
         {expectedSlots(4, run(0, 16, 1)), expectedSlots(0, run(17, 29, 1))}},
        {"3 copies of each of 10 rows",
         10,
         {1, 3, false},
         {expectedSlots(0, run(0, 6, 3)), expectedSlots(0, run(7, 9, 3))}},
        {"start at 21 with 2 copies: a row's copies run onto the next page",
         2,
         {21, 2, false},
         {expectedSlots(20, {0}), expectedSlots(0, {0, 1, 1})}},
        {"start past the last slot is the last slot", 1, {99, 1, false}, {expectedSlots(20, {0})}},
        {"start at 5 without rows: one blank page", 0, {5, 4, false}, {expectedSlots(0, {})}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Job job(c.rows);
        PageBuilder builder(job.layout, job.pipeline, c.options);
        // pageCount is checked before any page is built, so it must be known in advance, including
        // the single blank page when there are no rows.
        EXPECT_EQ(builder.pageCount(), static_cast<int>(c.pages.size()));
        std::vector<std::vector<qint64>> pages;
        Page page;
        while (builder.buildNext(page)) {
            pages.push_back(slotRows(page));
            const qint64 labels = std::count_if(pages.back().begin(), pages.back().end(),
                                                [](qint64 row) { return row >= 0; });
            // recordCount counts printed labels, so each copy of a row counts once.
            EXPECT_EQ(page.recordCount, labels);
        }
        EXPECT_EQ(pages, c.pages);

        // The preview's cache skips to a page and lays out the same labels.
        PageCache cache(job.layout, job.pipeline, 0, c.options);
        // Asking for the last page first makes the cache reach it without having served the
        // earlier pages.
        for (int i = static_cast<int>(c.pages.size()) - 1; i >= 0; --i) {
            const std::shared_ptr<const Page> again = cache.page(i);
            ASSERT_NE(again, nullptr);
            EXPECT_EQ(slotRows(*again), c.pages[i]) << "page " << i + 1;
        }
        // Asking for one page past the last returns no page.
        EXPECT_EQ(cache.page(static_cast<int>(c.pages.size())), nullptr);
    }
}

TEST(LabelPrintOptions, OutlineFramesEverySlotOfEveryPage)
{
    Job job(25); // 21 labels and 4 on the second page
    LabelPrintOptions options;
    options.outline = true;
    PageBuilder builder(job.layout, job.pipeline, options);
    Page page;
    int pages = 0;
    // Every page gets all 21 outlines, including the second page, which holds only 4 labels.
    while (builder.buildNext(page)) {
        ++pages;
        std::vector<QRect> frames;
        for (const DrawObject& object : page.objects)
            if (object.kind == DrawObject::Kind::Frame && object.record < 0)
                frames.push_back(object.box);
        ASSERT_EQ(frames.size(), 21u) << "page " << pages;
        // Slot 0 sits at the 6350 margins. Slot 20 is column 2 (left 137882) and row 6 (top 6350 +
        // 6 * 36777 = 227012). The width 65766 equals the column step 72116 - 6350, so the
        // outlines touch with no gap.
        EXPECT_EQ(frames.front(), QRect(6350, 6350, 65766, 36777));
        EXPECT_EQ(frames.back(), QRect(137882, 6350 + 6 * 36777, 65766, 36777));
    }
    EXPECT_EQ(pages, 2);

    // Without the option the built-in layout draws no frame outside its labels.
    Job plain(25);
    // No options are passed, so the defaults apply.
    PageBuilder without(plain.layout, plain.pipeline);
    ASSERT_TRUE(without.buildNext(page));
    EXPECT_EQ(std::count_if(page.objects.begin(), page.objects.end(),
                            [](const DrawObject& o) {
                                return o.kind == DrawObject::Kind::Frame && o.record < 0;
                            }),
              0);
}

} // namespace

} // namespace shelvix::report
