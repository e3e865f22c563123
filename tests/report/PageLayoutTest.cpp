/*
 * Lays out the built-in label layout over numbered test labels with PageBuilder and PageCache and
 * checks each page's draw objects, whose positions are in micrometres. Job binds a memory source
 * to a DBPipeline and holds the layout; find picks a page's objects by record, element position
 * and kind. The tests cover label positions in both column orders, the order quantity's white
 * background, when barcode bars are drawn, the pipeline's field list bound and unbound, and random
 * page access through the cache.
 */
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/layout/PageBuilder.h"
#include "report/layout/PageCache.h"
#include "support/LabelRows.h"
#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Positions of the built-in layout's elements in their band.
constexpr int NameElement = 0;
constexpr int BarcodeElement = 2;
constexpr int OrderQtyElement = 8;

// source is declared before pipeline, so it is destroyed after the pipeline that holds its raw
// pointer.
struct Job
{
    explicit Job(const QList<test::LabelRows::Label>& labels)
        : source(test::LabelRows::source(labels))
    {
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
    }
    std::unique_ptr<MemoryDataSource> source;
    DBPipeline pipeline;
    ReportLayout layout = BuiltInLabelLayout::create();
};

// Returns pointers into page.objects in the vector's order. They stay valid only while that page
// is neither changed nor destroyed.
std::vector<const DrawObject*> find(const Page& page, qint64 record, int element,
                                    DrawObject::Kind kind)
{
    std::vector<const DrawObject*> found;
    for (const DrawObject& object : page.objects)
        if (object.record == record && object.element == element && object.kind == kind)
            found.push_back(&object);
    return found;
}

TEST(PageLayout, TwentyTwoLabelsFillOnePageAndStartAnother)
{
    Job job(test::LabelRows::numbered(22));
    PageBuilder builder(job.layout, job.pipeline);
    // 3 columns by 7 band rows give 21 labels a page, so 22 labels need two pages.
    EXPECT_EQ(builder.labelsPerPage(), 21);
    EXPECT_EQ(builder.pageCount(), 2);

    Page first;
    Page second;
    Page none;
    ASSERT_TRUE(builder.buildNext(first));
    ASSERT_TRUE(builder.buildNext(second));
    EXPECT_FALSE(builder.buildNext(none));
    EXPECT_EQ(first.recordCount, 21);
    EXPECT_EQ(second.recordCount, 1);
    // Page sizes are in micrometres: A4 is 210 x 297 mm.
    EXPECT_EQ(first.width, 210000);
    EXPECT_EQ(first.height, 297000);

    const Micrometres columns[] = {6350, 72116, 137882};
    for (int record = 0; record < 21; ++record) {
        const auto names = find(first, record, NameElement, DrawObject::Kind::Text);
        ASSERT_EQ(names.size(), 1u);
        EXPECT_EQ(names[0]->text,
                  QStringLiteral("ITEM %1").arg(record + 1, 2, 10, QLatin1Char('0')));
        // Left to right, then down.
        EXPECT_EQ(names[0]->box.left(), columns[record % 3] + 3175) << record;
        EXPECT_EQ(names[0]->box.top(), 6350 + (record / 3) * 36777) << record;
        EXPECT_EQ(names[0]->box.size(), QSize(57679, 5027));
    }
    const auto last = find(second, 21, NameElement, DrawObject::Kind::Text);
    ASSERT_EQ(last.size(), 1u);
    EXPECT_EQ(last[0]->text, QStringLiteral("ITEM 22"));
    // The 22nd record starts again at the first slot of page 2.
    EXPECT_EQ(last[0]->box.topLeft(), QPoint(6350 + 3175, 6350));
}

TEST(PageLayout, ColumnsCanFillTopToBottom)
{
    Job job(test::LabelRows::numbered(8));
    job.layout.columns.traversal = ColumnTraversal::TopToBottom;
    PageBuilder builder(job.layout, job.pipeline);
    Page page;
    ASSERT_TRUE(builder.buildNext(page));
    const auto second = find(page, 1, NameElement, DrawObject::Kind::Text);
    ASSERT_EQ(second.size(), 1u);
    // Top to bottom fills a column's seven band rows first: record 1 sits below record 0, and
    // record 7 starts the middle column.
    EXPECT_EQ(second[0]->box.topLeft(), QPoint(6350 + 3175, 6350 + 36777));
    const auto eighth = find(page, 7, NameElement, DrawObject::Kind::Text);
    ASSERT_EQ(eighth.size(), 1u);
    EXPECT_EQ(eighth[0]->box.left(), 72116 + 3175);
}

TEST(PageLayout, ZeroOrderQuantityIsPrintedOnItsWhiteBox)
{
    Job job(test::LabelRows::numbered(1));
    PageBuilder builder(job.layout, job.pipeline);
    Page page;
    ASSERT_TRUE(builder.buildNext(page));
    const auto text = find(page, 0, OrderQtyElement, DrawObject::Kind::Text);
    ASSERT_EQ(text.size(), 1u);
    EXPECT_EQ(text[0]->text, QStringLiteral("0"));
    const auto fill = find(page, 0, OrderQtyElement, DrawObject::Kind::Fill);
    ASSERT_EQ(fill.size(), 1u);
    EXPECT_EQ(fill[0]->colour, 0xffffffffu);
    // Both pointers point into the same vector, so the lower address is the earlier object.
    EXPECT_LT(fill[0], text[0]); // the background is drawn first
}

TEST(PageLayout, BarcodeBarsOnlyForThirteenDigits)
{
    QList<test::LabelRows::Label> labels = test::LabelRows::numbered(4);
    // Record 1 keeps the first twelve digits and adds one to the last, modulo 10, so its check
    // digit is wrong. Record 2 has twelve digits; record 3 contains a letter.
    labels[1].scanCode = labels[0].scanCode.left(12) +
                         QString::number((labels[0].scanCode.right(1).toInt() + 1) % 10);
    labels[2].scanCode = labels[0].scanCode.left(12);
    labels[3].scanCode = QStringLiteral("95500000A0001");
    Job job(labels);
    PageBuilder builder(job.layout, job.pipeline);
    Page page;
    ASSERT_TRUE(builder.buildNext(page));

    // A valid code and a wrong check digit both give the 30 bars of EAN-13 inside the box.
    for (int record : {0, 1}) {
        const auto bars = find(page, record, BarcodeElement, DrawObject::Kind::Fill);
        EXPECT_EQ(bars.size(), 30u) << record;
        const QRect box = find(page, record, BarcodeElement, DrawObject::Kind::Barcode)[0]->box;
        for (const DrawObject* bar : bars)
            EXPECT_TRUE(box.contains(bar->box)) << record;
        // Besides the bars, the barcode element draws three text objects.
        EXPECT_EQ(find(page, record, BarcodeElement, DrawObject::Kind::Text).size(), 3u);
    }
    // Anything else leaves the box empty; the rest of the label prints.
    for (int record : {2, 3}) {
        EXPECT_TRUE(find(page, record, BarcodeElement, DrawObject::Kind::Fill).empty());
        EXPECT_TRUE(find(page, record, BarcodeElement, DrawObject::Kind::Text).empty());
        EXPECT_EQ(find(page, record, NameElement, DrawObject::Kind::Text).size(), 1u);
    }
}

TEST(PageLayout, PipelineTakesTheBoundSourcesFields)
{
    Job job(test::LabelRows::numbered(1));
    QStringList names;
    for (const PipelineField& field : job.pipeline.fields())
        names.append(field.fieldAlias);
    // Bound to the source, the pipeline lists 26 aliases, including DATE_FROM and DATE_TO, against
    // 24 fields unbound.
    EXPECT_EQ(names.size(), 26);
    EXPECT_TRUE(names.contains(QStringLiteral("DATE_FROM")));
    EXPECT_TRUE(names.contains(QStringLiteral("DATE_TO")));
    EXPECT_EQ(job.pipeline.value(job.pipeline.indexOf(QStringLiteral("PRICE_CENT"))),
              QStringLiteral(".01"));

    DBPipeline unbound;
    unbound.setDeclaredFields(BuiltInLabelLayout::declaredFields());
    EXPECT_EQ(unbound.fields().size(), 24);
    EXPECT_EQ(unbound.fields()[9].fieldName, QStringLiteral("PRICE"));
    EXPECT_EQ(unbound.fields()[9].alignment, TextAlignment::Right);
    // With no source, the pipeline is at its end right after first(), as for a job with no rows.
    unbound.first();
    EXPECT_TRUE(unbound.eof());

    // No rows: one blank page.
    PageBuilder builder(BuiltInLabelLayout::create(), unbound);
    EXPECT_EQ(builder.pageCount(), 1);
    Page page;
    ASSERT_TRUE(builder.buildNext(page));
    EXPECT_TRUE(page.objects.empty());
    EXPECT_FALSE(builder.buildNext(page));
}

TEST(PageLayout, PageCacheGivesAnyPageInAnyOrder)
{
    Job job(test::LabelRows::numbered(100));
    // 100 labels at 21 a page need 5 pages, the last holding 16.
    PageCache cache(job.layout, job.pipeline, 1);
    EXPECT_EQ(cache.pageCount(), 5);
    auto text = [](const std::shared_ptr<const Page>& page) {
        return page ? page->objects[0].text : QStringLiteral("none");
    };
    // A page's first object is its first label's name: page 3 starts at label 3 x 21 + 1 = 64,
    // page 4 at 85.
    EXPECT_EQ(text(cache.page(3)), QStringLiteral("ITEM 64"));
    EXPECT_EQ(text(cache.page(0)), QStringLiteral("ITEM 01"));
    EXPECT_EQ(text(cache.page(4)), QStringLiteral("ITEM 85"));
    EXPECT_EQ(text(cache.page(4)), QStringLiteral("ITEM 85"));
    // Past the last page the cache returns null.
    EXPECT_EQ(cache.page(5), nullptr);
    // After four requests over three pages, with 1 as the last constructor argument, only one page
    // stays held.
    EXPECT_EQ(cache.cachedPages(), 1);
}

} // namespace

} // namespace shelvix::report
