/*
 * Tests that label-sheet catalogue text, ten "|"-separated fields per sheet with "#" comment
 * lines, is parsed into LabelSheet values in micrometres. A bad line is reported with its file and
 * line number and skipped, while the lines around it are kept. A store file in the program folder
 * merges with the shipped catalogue there. The last test applies every shipped sheet to a layout
 * whose detail band holds one label-sized shape, checks each label's position from the page
 * builder against the sheet's margins and pitches, and then writes and reads the layout back as a
 * template.
 */
#include "report/data/DBPipeline.h"
#include "report/data/MemoryDataSource.h"
#include "report/io/LabelSheetReader.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "report/layout/PageBuilder.h"
#include "support/TestFiles.h"

#include <QPageSize>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

const QString Header =
    QStringLiteral("# name | paper | cols | rows | w | h | top | left | gx | gy\n");

TEST(LabelSheetReader, ReadsSheetsInMillimetresAndInches)
{
    // Plain numbers are millimetres, and a trailing "in" means inches, with or without a space.
    // Paper names match regardless of case. A custom paper is given as WIDTH x HEIGHT with an
    // optional "landscape". The Letter line ends in CRLF and still parses.
    const LabelSheetCatalogue catalogue = LabelSheetReader::parse(
        (Header + "\n"
                  "A4 3 x 7 | A4 | 3 | 7 | 63.5 | 38.1 | 15.15 | 7.25 | 2.54 | 0\n"
                  "  # an indented comment\n"
                  "Letter 3 x 10 | letter | 3 | 10 | 2.625in | 1 in | 0.5in | 0.1875in | 0.125in "
                  "| 0\r\n"
                  "Shelf strip | 100 x 150 landscape | 1 | 2 | 140mm | 40 | 5 | 5 | 0 | 5\n")
            .toUtf8(),
        QStringLiteral("sheets.txt"));
    EXPECT_EQ(catalogue.problems, QStringList());
    ASSERT_EQ(catalogue.sheets.size(), 3);

    const LabelSheet& a4 = catalogue.sheets[0];
    EXPECT_EQ(a4.name, QStringLiteral("A4 3 x 7"));
    EXPECT_EQ(a4.paperName, QStringLiteral("A4"));
    EXPECT_EQ(a4.paperSizeCode, 9);
    EXPECT_EQ(QSize(a4.paperWidth, a4.paperHeight), QSize(210000, 297000));
    EXPECT_EQ(a4.columns, 3);
    EXPECT_EQ(a4.rows, 7);
    // 63.5 mm is stored as 63500 micrometres.
    EXPECT_EQ(QSize(a4.labelWidth, a4.labelHeight), QSize(63500, 38100));
    EXPECT_EQ(a4.marginTop, 15150);
    EXPECT_EQ(a4.marginLeft, 7250);
    EXPECT_EQ(a4.gapAcross, 2540);
    EXPECT_EQ(a4.gapDown, 0);

    const LabelSheet& letter = catalogue.sheets[1];
    EXPECT_EQ(letter.paperName, QPageSize::name(QPageSize::Letter));
    EXPECT_EQ(letter.paperSizeCode, 1);
    EXPECT_EQ(QSize(letter.paperWidth, letter.paperHeight), QSize(215900, 279400));
    // 2.625 in * 25.4 = 66.675 mm, stored as 66675. Likewise 0.125 in is exactly 3175 below, while
    // 0.1875 in is 4762.5, which rounds to 4763.
    EXPECT_EQ(QSize(letter.labelWidth, letter.labelHeight), QSize(66675, 25400));
    EXPECT_EQ(letter.marginLeft, 4763); // 0.1875 in, to the micrometre
    EXPECT_EQ(letter.gapAcross, 3175);

    const LabelSheet& custom = catalogue.sheets[2];
    EXPECT_EQ(custom.paperName, QStringLiteral("Custom"));
    EXPECT_EQ(custom.paperSizeCode, 256);
    EXPECT_EQ(custom.orientation, Orientation::Landscape);
    // The landscape paper keeps its width and height as written, 100 by 150 mm, and records the
    // orientation separately.
    EXPECT_EQ(QSize(custom.paperWidth, custom.paperHeight), QSize(100000, 150000));
    EXPECT_EQ(custom.gapDown, 5000);
    // Sheet names are found regardless of case.
    EXPECT_NE(catalogue.find(QStringLiteral("shelf STRIP")), nullptr);
}

TEST(LabelSheetReader, SkipsABadLineAndNamesFileLineAndProblem)
{
    const QString good = QStringLiteral("Good | A4 | 1 | 1 | 100 | 100 | 0 | 0 | 0 | 0\n");
    const struct
    {
        QString line;
        QString problem;
    } cases[] = {
        {"Short | A4 | 3 | 7 | 63.5 | 38.1 | 15 | 7",
         "10 fields separated by \"|\" expected, found 8"},
        {" | A4 | 3 | 7 | 63.5 | 38.1 | 15 | 7 | 2.5 | 0", "the sheet has no name"},
        {"X | B5 | 3 | 7 | 63.5 | 38.1 | 15 | 7 | 2.5 | 0",
         "paper \"B5\" is neither A3, A4, A5, Letter, Legal nor a size WIDTH x HEIGHT"},
        {"X | A4 | 0 | 7 | 63.5 | 38.1 | 15 | 7 | 2.5 | 0",
         "columns \"0\" is not a whole number from 1 to 20"},
        {"X | A4 | 3 | seven | 63.5 | 38.1 | 15 | 7 | 2.5 | 0",
         "rows \"seven\" is not a whole number from 1 to 200"},
        {"X | A4 | 3 | 7 | 63,5 | 38.1 | 15 | 7 | 2.5 | 0",
         "label width \"63,5\" is not a length (millimetres, or inches ending in \"in\")"},
        {"X | A4 | 3 | 7 | 63.5 | 0 | 15 | 7 | 2.5 | 0", "label height must be more than 0"},
        {"X | A4 | 3 | 7 | 63.5 | 38.1 | -1 | 7 | 2.5 | 0",
         "top margin \"-1\" is not a length (millimetres, or inches ending in \"in\")"},
        {"X | A4 | 3 | 7 | 70 | 38.1 | 15 | 7 | 2.5 | 0",
         "the labels run 12 mm past the paper's right edge"},
        {"X | A4 | 3 | 7 | 63.5 | 38.1 | 15 | 7 | 2.5 | 2.5",
         "the labels and the gap below the last row run 2.2 mm past the paper's bottom edge"},
    };
    // Worked from the last two cases: across, 7 + 3 * 70 + 2 * 2.5 = 222 mm is 12 mm past A4's
    // 210, so only the gaps between columns count. Down, 15 + 7 * 38.1 + 7 * 2.5 = 299.2 mm is 2.2
    // past 297, so a gap counts below every row, the last one included. A negative margin or a
    // comma decimal fails as "not a length" rather than as a range error.
    for (const auto& c : cases) {
        const LabelSheetCatalogue catalogue = LabelSheetReader::parse(
            (Header + good + c.line + "\n" + QString(good).replace("Good", "Also good")).toUtf8(),
            QStringLiteral("/opt/shelvix/LabelSheets.txt"));
        EXPECT_EQ(catalogue.problems,
                  QStringList{"Label sheets /opt/shelvix/LabelSheets.txt, line 3: " + c.problem})
            << c.line.toStdString();
        // The lines around the bad one are kept.
        EXPECT_EQ(catalogue.sheets.size(), 2) << c.line.toStdString();
    }
}

TEST(LabelSheetReader, StoreSheetsFollowOrReplaceTheShippedOnes)
{
    QTemporaryDir dir;
    const QString folder = dir.path();
    // No catalogue at all: no sheets and one problem, never an exception.
    LabelSheetCatalogue none = LabelSheetReader::readProgramFolder(folder);
    EXPECT_TRUE(none.sheets.isEmpty());
    EXPECT_EQ(none.problems,
              QStringList{"Label sheets " + folder + "/LabelSheets.txt: File not found"});

    test::TestFiles::write(folder + "/LabelSheets.txt",
                           "A | A4 | 1 | 1 | 100 | 100 | 0 | 0 | 0 | 0\n"
                           "B | A4 | 2 | 2 | 100 | 100 | 0 | 0 | 0 | 0\n");
    // Neither file needs a header. Store sheet "b" replaces shipped "B" at its place, matched
    // regardless of case and carrying the store's values. "C" is appended after it. The store's
    // bad third line is reported against the store file, and its good lines are kept.
    test::TestFiles::write(folder + "/StoreLabelSheets.txt",
                           "b | A4 | 1 | 2 | 100 | 100 | 0 | 0 | 0 | 0\n"
                           "C | A4 | 1 | 1 | 50 | 50 | 0 | 0 | 0 | 0\n"
                           "bad\n");
    const LabelSheetCatalogue catalogue = LabelSheetReader::readProgramFolder(folder);
    ASSERT_EQ(catalogue.sheets.size(), 3);
    EXPECT_EQ(catalogue.sheets[0].name, QStringLiteral("A"));
    EXPECT_EQ(catalogue.sheets[1].name, QStringLiteral("b"));
    EXPECT_EQ(catalogue.sheets[1].columns, 1);
    EXPECT_EQ(catalogue.sheets[2].name, QStringLiteral("C"));
    EXPECT_EQ(catalogue.problems,
              QStringList{"Label sheets " + folder +
                          "/StoreLabelSheets.txt, line 3: 10 fields separated by \"|\" "
                          "expected, found 1"});
}

// Every shipped sheet, laid out by the page builder with a label-sized box as the label, gives
// exactly its columns x rows labels a page, each where the sheet has it, all on the paper.
TEST(LabelSheetCatalogue, EveryShippedSheetLaysOutItsLabelsOnThePaper)
{
    const LabelSheetCatalogue catalogue =
        LabelSheetReader::read(QStringLiteral(SHELVIX_LABEL_SHEETS));
    EXPECT_EQ(catalogue.problems, QStringList());
    ASSERT_GE(catalogue.sheets.size(), 20);
    for (const char* name : {"A4 3 x 7 (63.5 x 38.1 mm)", "Letter 3 x 10 (2.625 x 1 in)",
                             "Letter 2 x 10 (4 x 1 in)", "Letter 4 x 20 (1.75 x 0.5 in)"})
        EXPECT_NE(catalogue.find(QString::fromUtf8(name)), nullptr) << name;

    QTemporaryDir dir;
    for (const LabelSheet& sheet : catalogue.sheets) {
        SCOPED_TRACE(sheet.name.toStdString());
        ReportLayout layout;
        sheet.applyTo(layout);
        ReportElement label;
        label.name = QStringLiteral("Label");
        label.kind = ElementKind::Shape;
        label.width = sheet.labelWidth;
        label.height = sheet.labelHeight;
        layout.band(BandKind::Detail).elements = {label};

        const int perSheet = sheet.labelsPerSheet();
        // One row more than a sheet holds forces a second page that carries exactly one label.
        MemoryDataSource rows({{"N", DataFieldType::Text, 10}}, perSheet + 1,
                              [](qint64 row) { return QStringList{QString::number(row)}; });
        DBPipeline pipeline;
        pipeline.setDataSource(&rows);
        PageBuilder builder(layout, pipeline);
        EXPECT_EQ(builder.labelsPerPage(), perSheet);
        EXPECT_EQ(builder.pageCount(), 2);

        Page page;
        ASSERT_TRUE(builder.buildNext(page));
        EXPECT_EQ(page.recordCount, perSheet);
        const QRect paper(0, 0, page.width, page.height);
        int labels = 0;
        for (const DrawObject& object : page.objects) {
            // Each label shape is drawn as a frame carrying its record, so frames with a negative
            // record are not labels. Page 1 holds rows 0 to perSheet - 1 in order, so a frame's
            // record is also its slot.
            if (object.kind != DrawObject::Kind::Frame || object.record < 0)
                continue;
            const int slot = static_cast<int>(object.record);
            // Slots fill across then down: on a 3-column sheet, slot 4 is column 1 of row 1.
            const QRect expected(sheet.marginLeft + (slot % sheet.columns) * sheet.pitchAcross(),
                                 sheet.marginTop + (slot / sheet.columns) * sheet.pitchDown(),
                                 sheet.labelWidth, sheet.labelHeight);
            EXPECT_EQ(object.box, expected) << slot;
            EXPECT_TRUE(paper.contains(object.box)) << slot;
            ++labels;
        }
        EXPECT_EQ(labels, perSheet);
        ASSERT_TRUE(builder.buildNext(page));
        EXPECT_EQ(page.recordCount, 1);

        // The designer saves the layout as a template that reads back the same.
        const QString file = dir.filePath(QStringLiteral("sheet.rtm"));
        TemplateWriter::write(layout, file);
        // The whole layout, sheet settings and label element included, must compare equal after
        // the round trip.
        EXPECT_EQ(TemplateReader::read(file), layout);
    }
}

} // namespace

} // namespace shelvix::report
