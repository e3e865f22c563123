/*
 * Drives RenderCommand::parse and RenderCommand::run inside the test process. SetUp builds a small
 * program folder: store 0001, a template path, DEFAULT_LABEL 1, a placeholder Shelvix.DB, and the
 * default templates under Reports/Misc. Many tests pass opener(), which records the table path,
 * store and format it is asked for and returns 30 in-memory rows, so no table is read. Other tests
 * swap in the demo label table with LabelSliceSource::open. run returns the number of pages, and
 * refusals arrive as platform::AppError, whose first line the tests compare.
 */
#include "tool/RenderCommand.h"

#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/builtin/DefaultTemplates.h"
#include "report/data/MemoryDataSource.h"
#include "report/devices/ExportFormat.h"
#include "report/io/TemplateReader.h"
#include "report/printer/PrinterCalibrationFile.h"
#include "support/ExternalTool.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"
#include "tool/DemoLabelTable.h"
#include "tool/LabelSliceSource.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix {

namespace {

class RenderCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // root ends with a slash, so the paths below append names to it without adding a
        // separator.
        root = dir.path() + QStringLiteral("/prog/");
        QDir().mkpath(root + "Labels");
        platform::IniFile(root + "Register.ini").writeString("STORE", "DEFAULT_STORE", "0001");
        platform::IniFile(root + "Handix.ini")
            .writeString("GENERAL", "TEMPLATE_FILE_PATH", root + "Labels");
        platform::IniFile(root + "Handix.ini").writeInteger("GENERAL", "DEFAULT_LABEL", 1);
        // The placeholder holds only the text "table". opener never reads it, so only whether the
        // file exists matters, and ReportsWhatIsMissing deletes it to get "File not found".
        test::TestFiles::write(root + "Labels/Shelvix.DB", QByteArray("table"));
        report::DefaultTemplates::write(root + "Reports/Misc");
    }

    RenderCommand::LabelSliceOpener opener()
    {
        return [this](const QString& path, const QString& store, int format) {
            // Records the call as "path|store|format", for example ".../Labels/Shelvix.DB|0001|2",
            // for the tests to compare.
            opened = QStringLiteral("%1|%2|%3").arg(path, store).arg(format);
            QList<QStringList> rows;
            // Thirty rows, NAME0 to NAME29, share one scancode. On the built-in 21-label sheet
            // they fill 21 + 9 slots, which makes two pages.
            for (int i = 0; i < 30; ++i)
                rows.append({QStringLiteral("NAME%1").arg(i), QStringLiteral("4006381333931")});
            return std::make_unique<report::MemoryDataSource>(
                QList<report::DataField>{{"NAME", report::DataFieldType::Text, 40},
                                         {"SCANCODE", report::DataFieldType::Text, 20}},
                rows);
        };
    }

    // The error a run with these arguments ends with (its first line), or "no error".
    QString failure(const QStringList& arguments)
    {
        try {
            // Only AppError is caught. Any other exception leaves the helper and fails the test.
            RenderCommand::run(RenderCommand::parse(arguments), opener());
        } catch (const platform::AppError& error) {
            return error.message().section(QLatin1Char('\n'), 0, 0);
        }
        return QStringLiteral("no error");
    }

    // The demo label table in place of the placeholder file.
    void useDemoLabelTable()
    {
        QFile::remove(root + "Labels/Shelvix.DB");
        DemoLabelTable::create(root + "Labels/Shelvix.DB", "0001");
    }

    QTemporaryDir dir;
    QString root;
    QString opened;
};

TEST_F(RenderCommandTest, RendersTheDefaultStoreAndCurrentFormat)
{
    const RenderCommand::Options options =
        RenderCommand::parse({root, "--out", dir.filePath("labels.png")});
    std::vector<std::pair<int, int>> progress;
    // DEFAULT_LABEL 1 opens format 2, as opened shows. The progress callback fires once per page
    // with the running count and the total.
    EXPECT_EQ(RenderCommand::run(options, opener(),
                                 [&](int done, int total) { progress.emplace_back(done, total); }),
              2);
    EXPECT_EQ(opened, root + "Labels/Shelvix.DB|0001|2");
    EXPECT_EQ(progress, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
    // The two-page PNG export puts a page suffix on its file names, and labels-2.png is the one
    // checked.
    EXPECT_FALSE(QImage(dir.filePath("labels-2.png")).isNull());
}

TEST_F(RenderCommandTest, OptionsChooseStoreFormatAndTemplate)
{
    const RenderCommand::Options options = RenderCommand::parse(
        {root, "--store", "0042", "--format", "5", "--out", dir.filePath("labels.txt"),
         "--template", root + "Reports/Misc/Re-Print Shelf Label 03.rtm"});
    // The explicit template is the "03" one, yet format 5 is what gets opened: --format picks the
    // table slice and --template picks the layout.
    EXPECT_EQ(RenderCommand::run(options, opener()), 2);
    EXPECT_EQ(opened, root + "Labels/Shelvix.DB|0042|5");
}

TEST_F(RenderCommandTest, ReportsWhatIsMissing)
{
    // Without --template, the template name follows the format as two digits, so format 7 looks
    // for "Re-Print Shelf Label 07.rtm".
    EXPECT_EQ(failure({root, "--out", dir.filePath("x.pdf"), "--format", "7"}),
              "File not found: " + root + "Reports/Misc/Re-Print Shelf Label 07.rtm");
    EXPECT_TRUE(failure({root, "--out", dir.filePath("x.doc")}).startsWith("No export format"));
    EXPECT_TRUE(failure({root}).startsWith("usage: shelvix-tool render DIR --out FILE"));
    EXPECT_TRUE(failure({root, "--out", "x.pdf", "--format", "two"}).contains("not \"two\""));
    QFile::remove(root + "Labels/Shelvix.DB");
    EXPECT_EQ(failure({root, "--out", dir.filePath("x.pdf")}),
              "File not found: " + root + "Labels/Shelvix.DB");
}

TEST_F(RenderCommandTest, LabelOptionsShapeThePages)
{
    // 30 rows twice each from slot 5 of the built-in 21-label sheet: 4 + 60 slots, 4 pages.
    const RenderCommand::Options options =
        RenderCommand::parse({root, "--out", dir.filePath("labels.svg"), "--start-at", "5",
                              "--copies-each", "2", "--outline"});
    EXPECT_EQ(options.labels, (report::LabelPrintOptions{5, 2, true}));
    EXPECT_EQ(RenderCommand::run(options, opener()), 4);

    const QString pdf = dir.filePath("x.pdf");
    // --start-at must be from 1 to 9999. A value of 22 is inside that range but is still refused,
    // because the format 02 template's page holds only 21 labels.
    EXPECT_EQ(failure({root, "--out", pdf, "--start-at", "0"}),
              "--start-at takes a whole number from 1 to 9999, not \"0\"");
    EXPECT_EQ(failure({root, "--out", pdf, "--copies-each", "x"}),
              "--copies-each takes a whole number from 1 to 999, not \"x\"");
    EXPECT_EQ(failure({root, "--out", pdf, "--start-at", "22"}),
              "--start-at 22: a page of " + root +
                  "Reports/Misc/Re-Print Shelf Label 02.rtm holds 21 labels");
}

TEST_F(RenderCommandTest, RendersTheLabelTablesSlice)
{
    useDemoLabelTable();
    const QString pdf = dir.filePath("labels.pdf");
    // Format 2 holds two labels of the demo store.
    EXPECT_EQ(
        RenderCommand::run(RenderCommand::parse({root, "--out", pdf}), LabelSliceSource::open), 1);
    bool ok = false;
    const QString text = test::ExternalTool::run("pdftotext", {"-layout", pdf, "-"}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(text.contains("Basmati Rice 5kg")) << text.toStdString();
    EXPECT_TRUE(text.contains("Olive Oil 750ml"));
    EXPECT_FALSE(text.contains("Full Cream Milk"));
    EXPECT_TRUE(text.contains(".50")) << text.toStdString(); // 12.5 split into 12 and .50
}

TEST_F(RenderCommandTest, TakesEveryExportExtension)
{
    useDemoLabelTable();
    // Every export format is tried by its extension. Each run is one page, since the demo table's
    // format 2 slice holds two labels.
    for (report::ExportFormat format : report::ExportFormats::all()) {
        const QString out = dir.filePath("all." + report::ExportFormats::extension(format));
        EXPECT_EQ(
            RenderCommand::run(RenderCommand::parse({root, "--out", out}), LabelSliceSource::open),
            1)
            << out.toStdString();
        EXPECT_GT(QFileInfo(out).size(), 0) << out.toStdString();
    }
}

TEST_F(RenderCommandTest, DeviceChoosesTheExcelFormAmongThoseOfTheExtension)
{
    // The sheet as written, read with unzip: the page grid has no heading row, the list has.
    auto sheet = [](const QString& xlsx) {
        bool ok = false;
        QString xml =
            test::ExternalTool::run("unzip", {"-p", xlsx, "xl/worksheets/sheet1.xml"}, &ok);
        EXPECT_TRUE(ok) << xlsx.toStdString();
        return xml;
    };
    const QString grid = dir.filePath("grid.xlsx");
    const QString rows = dir.filePath("rows.xlsx");
    // Both files are .xlsx. Without --device the page grid is written, and --device xlsx-rows
    // writes the list instead.
    EXPECT_EQ(RenderCommand::run(RenderCommand::parse({root, "--out", grid}), opener()), 2);
    EXPECT_EQ(RenderCommand::run(
                  RenderCommand::parse({root, "--out", rows, "--device", "xlsx-rows"}), opener()),
              2);
    EXPECT_FALSE(sheet(grid).contains("<t>SCANCODE 2</t>"));
    EXPECT_TRUE(sheet(grid).contains("<t>NAME29</t>"));
    EXPECT_TRUE(sheet(rows).contains("<t>SCANCODE 2</t>"));
    // Row 31 exists because one heading row comes before the 30 data rows.
    EXPECT_TRUE(sheet(rows).contains("<row r=\"31\""));

    // The device has to match the output file's extension, and "excel" is not among the device
    // names.
    EXPECT_EQ(failure({root, "--out", dir.filePath("x.pdf"), "--device", "xlsx-rows"}),
              "--device xlsx-rows writes .xlsx files, not " + dir.filePath("x.pdf"));
    EXPECT_TRUE(failure({root, "--out", grid, "--device", "excel"})
                    .startsWith("--device takes pdf, png, jpg"));
}

TEST_F(RenderCommandTest, DefaultTemplatesAreTheBuiltInLayout)
{
    // The default templates for formats 1 to 5 must each equal BuiltInLabelLayout::create().
    for (int format = 1; format <= 5; ++format)
        EXPECT_EQ(report::TemplateReader::read(root + "Reports/Misc/" +
                                               report::DefaultTemplates::documentName(format) +
                                               ".rtm"),
                  report::BuiltInLabelLayout::create())
            << format;
}

TEST_F(RenderCommandTest, CalibratesAPrinterAndRendersTheCalibrationPage)
{
    // Only parse is run here, so argument checks are tested without rendering or touching a
    // printer.
    auto parseFailure = [&](const QStringList& arguments) {
        try {
            RenderCommand::parse(arguments);
        } catch (const platform::AppError& error) {
            return error.message().section(QLatin1Char('\n'), 0, 0);
        }
        return QStringLiteral("no error");
    };
    const QString pdf = dir.filePath("x.pdf");
    // Offsets must be -10 to 10 mm, as exactly two comma-separated numbers, right then down.
    // Scales must be 95 to 105 %, across then down. "nan" is refused by the range check, and
    // --offset or --scale without --printer is refused too.
    const struct
    {
        QStringList arguments;
        const char* error;
    } refused[] = {
        {{"--printer", "Q", "--offset", "10.5,0"},
         "The offset to the right must be from -10 to 10 mm, not 10.5"},
        {{"--printer", "Q", "--scale", "100,94"},
         "The scale down must be from 95 to 105 %, not 94"},
        {{"--printer", "Q", "--offset", "1,5"}, "no error"},
        {{"--printer", "Q", "--offset", "1,5,0"},
         "--offset takes millimetres right and down, X,Y, not \"1,5,0\""},
        {{"--printer", "Q", "--offset", "1;5"},
         "--offset takes millimetres right and down, X,Y, not \"1;5\""},
        {{"--printer", "Q", "--scale", "nan,100"},
         "The scale across must be from 95 to 105 %, not nan"},
        {{"--offset", "1,1"}, "--offset and --scale calibrate the printer that --printer names"},
        {{"--printer"}, "--printer needs a value"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(parseFailure(QStringList{root, "--out", pdf} + c.arguments), c.error)
            << c.arguments.join(' ').toStdString();

    // The calibration page of the folder's template, to a file: no label table is read.
    QFile::remove(root + "Labels/Shelvix.DB");
    EXPECT_EQ(
        RenderCommand::run(RenderCommand::parse({root, "--calibration", "--out", pdf}), opener()),
        1);
    EXPECT_TRUE(opened.isEmpty());
    const QString text = test::ExternalTool::run("pdftotext", {pdf, "-"});
    EXPECT_TRUE(text.contains("First label:")) << text.toStdString();

    // The values are kept for the printer before it prints, the others stay as they were.
    const QString calibrations = dir.filePath("printers.ini");
    // Stored beforehand: offsets 0,0 and scales 100.5,99.5. After the failed run the offsets read
    // 1.5,-0.8 while the scales are unchanged.
    report::PrinterCalibrationFile(calibrations).write("NoSuchQueue", {0, 0, 100.5, 99.5});
    RenderCommand::Options options = RenderCommand::parse(
        {root, "--calibration", "--printer", "NoSuchQueue", "--offset", "1.5,-0.8"});
    // Points the run at the temporary calibration file written above.
    options.calibrationFile = calibrations;
    EXPECT_THROW(RenderCommand::run(options, opener()), platform::AppError); // no such queue
    EXPECT_EQ(report::PrinterCalibrationFile(calibrations).read("NoSuchQueue"),
              (report::PrinterCalibration{1.5, -0.8, 100.5, 99.5}));
}

// The thermal printer's settings belong to .zpl files; a roll has no start label.
TEST_F(RenderCommandTest, ThermalPrinterOptions)
{
    const QString zpl = dir.filePath("labels.zpl");
    const RenderCommand::Options options =
        RenderCommand::parse({root, "--out", zpl, "--dpi", "300", "--copies-each", "2"});
    EXPECT_EQ(options.zpl.dotsPerInch, 300);
    // 30 rows times 2 copies is 60 labels, three pages of the 21-label sheet. The ZPL itself holds
    // 30 label formats (^XA), each with print quantity 2 (^PQ2,).
    EXPECT_EQ(RenderCommand::run(options, opener()), 3); // the sheet's pages: 60 labels
    const QByteArray written = test::TestFiles::read(zpl);
    EXPECT_EQ(written.count("^XA"), 30);
    EXPECT_EQ(written.count("^PQ2,"), 30);

    const struct
    {
        QStringList arguments;
        const char* error;
    } refused[] = {
        {{"--out", zpl, "--dpi", "200"}, "--dpi takes 203, 300 or 600, not \"200\""},
        {{"--out", zpl, "--start-at", "3"},
         "--start-at has no meaning on a thermal printer's roll: every job starts at its first "
         "label"},
        {{"--out", dir.filePath("x.pdf"), "--dpi", "300"},
         "--dpi and --port are settings of the thermal printer (.zpl)"},
        {{"--out", zpl, "--port", "socket://printer:99999"},
         "\"socket://printer:99999\" is not a printer address (socket://HOST:PORT)"},
    };
    for (const auto& c : refused)
        EXPECT_EQ(failure(QStringList{root} + c.arguments), c.error)
            << c.arguments.join(' ').toStdString();
}

} // namespace

} // namespace shelvix
