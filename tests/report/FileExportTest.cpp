/*
 * Runs whole export jobs through ReportRender::toFile and checks the files each format writes:
 * page images, RTF, SVG, HTML, XHTML, spreadsheets and plain text. The FileExport fixture fills a
 * DBPipeline with 22 numbered labels whose names carry &, < and >, so each format's escaping
 * shows. On the built-in 3 × 7 sheet those 22 labels make two pages. Standalone tests cover the
 * export-name table, spreadsheet headings, RTF and code-page text conversion, and the raw print
 * queue's name rules.
 */
#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/devices/ExportFormat.h"
#include "report/devices/RawPrintQueue.h"
#include "report/devices/RtfDevice.h"
#include "report/devices/RtfText.h"
#include "report/devices/TextDevice.h"
#include "report/devices/WorksheetDevice.h"
#include "report/devices/XlsxDevice.h"
#include "report/job/JobCancelled.h"
#include "report/job/ReportRender.h"
#include "report/layout/PageBuilder.h"
#include "support/ExternalTool.h"
#include "support/LabelRows.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QImageReader>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Each test gets a fresh temporary folder and its own data source. The pipeline is handed a raw
// pointer to source, so source must stay alive while the pipeline is used, and the pipeline must
// be re-pointed whenever source is replaced.
class FileExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        labels = test::LabelRows::numbered(22);
        // Names are zero-padded to two digits, so a search for NAME01 cannot also match NAME10 to
        // NAME19.
        for (int i = 0; i < labels.size(); ++i)
            labels[i].name = QStringLiteral("NAME%1 & <CO>").arg(i + 1, 2, 10, QLatin1Char('0'));
        source = test::LabelRows::source(labels);
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
    }

    // Exports the built-in layout into the temporary folder, with the format chosen from the file
    // name's extension, and returns the page count the job reports.
    int render(const QString& name, const ExportOptions& options = {})
    {
        return ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, dir.filePath(name),
                                    options);
    }

    QTemporaryDir dir;
    QList<test::LabelRows::Label> labels;
    std::unique_ptr<MemoryDataSource> source;
    DBPipeline pipeline;
};

TEST_F(FileExport, ImagesAreAFilePerPageAt96DpiIn8BitColour)
{
    for (const char* name : {"labels.png", "labels.jpg", "labels.bmp", "labels.tif"}) {
        // At 21 labels a sheet, 22 labels fill two pages. The second page goes to a file with -2
        // before its extension.
        ASSERT_EQ(render(QString::fromLatin1(name)), 2);
        const QString suffix = QString::fromLatin1(name).section(QLatin1Char('.'), 1);
        for (const QString& file : {dir.filePath(QString::fromLatin1(name)),
                                    dir.filePath(QStringLiteral("labels-2.") + suffix)}) {
            QImageReader reader(file);
            const QImage image = reader.read();
            ASSERT_FALSE(image.isNull()) << file.toStdString();
            // 794 × 1123 pixels is a 210 × 297 mm page at 96 dpi, rounded: 210 / 25.4 × 96 ≈
            // 793.7.
            EXPECT_EQ(image.size(), QSize(794, 1123)) << file.toStdString();
            // JPEG cannot store a palette image, so only the other formats are checked for 8-bit
            // indexed colour.
            if (suffix != QLatin1String("jpg")) {
                EXPECT_EQ(image.format(), QImage::Format_Indexed8) << file.toStdString();
            }
        }
        // The first label's name is drawn in black near its top-left corner.
        const QImage page = QImage(dir.filePath(QString::fromLatin1(name)))
                                .convertToFormat(QImage::Format_Grayscale8);
        // The window from 36 to 120 pixels across and 24 to 44 down starts about 9.5 mm across and
        // 6.35 mm down, inside the first label. More than 50 dark pixels there means the label's
        // text was drawn.
        int dark = 0;
        for (int y = 24; y < 44; ++y)
            for (int x = 36; x < 120; ++x)
                dark += qGray(page.pixel(x, y)) < 100;
        EXPECT_GT(dark, 50) << name;
    }
}

TEST_F(FileExport, ImageResolutionIsAnOption)
{
    ExportOptions options;
    options.graphic.pixelsPerInch = 150;
    options.graphic.grayScale = true;
    render(QStringLiteral("big.png"), options);
    const QImage image(dir.filePath(QStringLiteral("big.png")));
    // At 150 dpi the same page is 210 / 25.4 × 150 ≈ 1240 by 297 / 25.4 × 150 ≈ 1754 pixels, and
    // grayScale makes the file grey.
    EXPECT_EQ(image.size(), QSize(1240, 1754));
    EXPECT_TRUE(image.isGrayscale());
}

// A job stopped part way leaves none of its page files: cancelled from the progress callback
// while later pages are still being drawn, or failed on a page file that cannot be written (a
// folder of that name), which is reported with the file's name.
TEST_F(FileExport, StoppedImageJobsLeaveNoPageFiles)
{
    // At 21 a page, 150 labels make eight pages, so the job is still running when it is stopped.
    labels = test::LabelRows::numbered(150);
    source = test::LabelRows::source(labels);
    pipeline.setDataSource(source.get());
    // A folder named like the third page's file makes that page's write fail after pages one and
    // two are already written.
    const QString blocked = dir.filePath(QStringLiteral("failed-3.png"));
    ASSERT_TRUE(QDir().mkpath(blocked));
    ExportOptions options;
    options.graphic.pixelsPerInch = 150;

    // The callback returns false once five pages are done, and that makes the job throw
    // JobCancelled.
    EXPECT_THROW(ReportRender::toFile(BuiltInLabelLayout::create(), pipeline,
                                      dir.filePath(QStringLiteral("cancelled.png")), options,
                                      [](int done, int) { return done < 5; }),
                 JobCancelled);
    try {
        render(QStringLiteral("failed.png"), options);
        ADD_FAILURE() << "no error";
    } catch (const platform::WriteError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + blocked);
    }
    // QDir::Files leaves out the blocking folder itself, so only page files left behind by either
    // job would show here.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

// A job's barcode pictures are painted as its pages are prepared, on the thread that lays it out;
// pages written without that step paint them themselves, into the same file.
TEST_F(FileExport, RtfIsTheSameWithBarcodesPaintedAheadOrNot)
{
    // ReportRender writes one file. The same pages are then built by hand with a PageBuilder and
    // passed straight to an RtfDevice, and the two files must match byte for byte.
    render(QStringLiteral("ahead.rtf"));
    const QString plain = dir.filePath(QStringLiteral("plain.rtf"));
    RtfDevice device(plain);
    PageBuilder builder(BuiltInLabelLayout::create(), pipeline);
    device.begin(builder.pageCount());
    builder.restart();
    for (Page page; builder.buildNext(page);)
        device.addPage(page);
    device.finish();
    const QByteArray ahead = test::TestFiles::read(dir.filePath(QStringLiteral("ahead.rtf")));
    // \pngblip shows that barcode pictures were embedded as PNG data, so the byte comparison
    // covers them too.
    EXPECT_TRUE(ahead.contains("\\pngblip"));
    EXPECT_TRUE(ahead == test::TestFiles::read(plain));
}

TEST_F(FileExport, SvgHasTheTexts)
{
    ASSERT_EQ(render(QStringLiteral("labels.svg")), 2);
    const QByteArray svg = test::TestFiles::read(dir.filePath(QStringLiteral("labels.svg")));
    // The name's &, < and > come out as XML entities in the SVG text.
    EXPECT_TRUE(svg.contains("NAME01 &amp; &lt;CO&gt;"));
    EXPECT_TRUE(
        test::TestFiles::read(dir.filePath(QStringLiteral("labels-2.svg"))).contains("NAME22"));
}

TEST_F(FileExport, HtmlPagesLinkBackAndForward)
{
    ASSERT_EQ(render(QStringLiteral("labels.html")), 2);
    const QString first =
        QString::fromUtf8(test::TestFiles::read(dir.filePath(QStringLiteral("labels.html"))));
    const QString second =
        QString::fromUtf8(test::TestFiles::read(dir.filePath(QStringLiteral("labels-2.html"))));
    EXPECT_TRUE(first.contains(QStringLiteral("NAME01 &amp; &lt;CO&gt;")));
    // Only the first page links forward and only the last page links back; each link uses the
    // other page file's bare name.
    EXPECT_TRUE(first.contains(QStringLiteral("<a href=\"labels-2.html\">&gt;&gt;</a>")));
    EXPECT_FALSE(first.contains(QStringLiteral("&lt;&lt;</a>")));
    EXPECT_TRUE(second.contains(QStringLiteral("<a href=\"labels.html\">&lt;&lt;</a>")));
    EXPECT_FALSE(second.contains(QStringLiteral("&gt;&gt;</a>")));
    EXPECT_TRUE(second.contains(QStringLiteral("NAME22")));
}

TEST_F(FileExport, XhtmlIsWellFormedAndCanBeOneFile)
{
    ExportOptions options;
    options.xhtml.singleFileOutput = true;
    // singleFileOutput keeps both pages in labels.xhtml, so no labels-2.xhtml is written.
    ASSERT_EQ(render(QStringLiteral("labels.xhtml"), options), 2);
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("labels-2.xhtml"))));
    QXmlStreamReader xml(test::TestFiles::read(dir.filePath(QStringLiteral("labels.xhtml"))));
    QStringList texts;
    // Reading every node to the end lets hasError report any markup that is not well-formed. The
    // escaped names come back as plain text, such as NAME01 & <CO>.
    while (!xml.atEnd())
        if (xml.readNext() == QXmlStreamReader::Characters && xml.text().startsWith(u"NAME"))
            texts.append(xml.text().toString());
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(texts.size(), 22);
    EXPECT_EQ(texts.front(), QStringLiteral("NAME01 & <CO>"));
}

// A label turned a quarter: HTML turns every part about its element's centre, RTF writes each
// text as a turned text box (a paragraph frame cannot turn), and the text file keeps the texts.
TEST_F(FileExport, TurnedElementsStayTurnedInHtmlAndRtfAndTextInTheTextFile)
{
    ReportLayout layout = BuiltInLabelLayout::create();
    // Every detail element is turned a quarter, so every drawn part in the HTML must carry the
    // rotation.
    for (ReportElement& e : layout.band(BandKind::Detail).elements)
        e.rotation = Rotation::Quarter;
    const ReportElement& first = layout.band(BandKind::Detail).elements.front();
    for (const char* name : {"labels.html", "labels.rtf", "labels.txt"})
        ReportRender::toFile(layout, pipeline, dir.filePath(QString::fromLatin1(name)));

    const QString html =
        QString::fromUtf8(test::TestFiles::read(dir.filePath(QStringLiteral("labels.html"))));
    const QStringList parts = html.split(QLatin1Char('\n')).filter(QStringLiteral("class=\"t\""));
    ASSERT_FALSE(parts.isEmpty());
    for (const QString& part : parts)
        EXPECT_TRUE(part.contains(QStringLiteral("transform:rotate(90deg)"))) << part.toStdString();
    // The first label's first element turns about its box's centre, from its own corner.
    EXPECT_TRUE(html.contains(QStringLiteral("transform-origin:%1mm %2mm")
                                  .arg(Units::toMillimetres(first.width / 2), 0, 'f', 3)
                                  .arg(Units::toMillimetres(first.height / 2), 0, 'f', 3)));

    const QByteArray rtf = test::TestFiles::read(dir.filePath(QStringLiteral("labels.rtf")));
    // The check needs more than 22 turned shapes across the 22 labels. The \phpg control word,
    // which places a frame against the page, must not appear at all.
    EXPECT_GT(rtf.count("{\\sp{\\sn rotation}{\\sv 5898240}}"), 22);
    EXPECT_FALSE(rtf.contains("\\phpg"));
    const QByteArray text = test::TestFiles::read(dir.filePath(QStringLiteral("labels.txt")));
    EXPECT_TRUE(text.contains("NAME01"));
}

TEST_F(FileExport, SpreadsheetHasALabelARow)
{
    // XlsxRows writes one row per label instead of the page grid, yet the call still returns the
    // two pages laid out.
    ASSERT_EQ(ReportRender::toFile(BuiltInLabelLayout::create(), pipeline,
                                   dir.filePath(QStringLiteral("labels.xlsx")),
                                   ExportFormat::XlsxRows),
              2);
    bool ok = false;
    // The external unzip tool reads the worksheet XML out of the xlsx archive.
    const QString sheet =
        test::ExternalTool::run(QStringLiteral("unzip"),
                                {QStringLiteral("-p"), dir.filePath(QStringLiteral("labels.xlsx")),
                                 QStringLiteral("xl/worksheets/sheet1.xml")},
                                &ok);
    ASSERT_TRUE(ok);
    // Row 1 holds the headings, so the 22 labels end at row 23.
    EXPECT_TRUE(sheet.contains(QStringLiteral("<row r=\"23\"")));
    EXPECT_FALSE(sheet.contains(QStringLiteral("<row r=\"24\"")));
    EXPECT_TRUE(sheet.contains(QStringLiteral("NAME22 &amp; &lt;CO&gt;")));
    // Scan codes stay text (no number format can lose their digits); levels become numbers.
    EXPECT_TRUE(sheet.contains(labels[0].scanCode));
    // A numeric cell would hold the code inside <v>. Its absence means the scan code is stored as
    // text.
    EXPECT_FALSE(sheet.contains(QStringLiteral("<v>") + labels[0].scanCode));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("labels.xlsx.part"))));

    // Copies of each label are rows of their own: 22 labels twice over 3 pages.
    const QString copies = dir.filePath(QStringLiteral("copies.xlsx"));
    // Worked: 22 labels × 2 copies = 44 rows, plus the heading row, end at row 45. At 21 a page,
    // 44 labels take three pages.
    ASSERT_EQ(ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, copies,
                                   ExportFormat::XlsxRows, {}, {}, LabelPrintOptions{1, 2, false}),
              3);
    const QString copiesSheet = test::ExternalTool::run(
        QStringLiteral("unzip"),
        {QStringLiteral("-p"), copies, QStringLiteral("xl/worksheets/sheet1.xml")}, &ok);
    EXPECT_TRUE(copiesSheet.contains(QStringLiteral("<row r=\"45\"")));
    EXPECT_FALSE(copiesSheet.contains(QStringLiteral("<row r=\"46\"")));

    double value = 0;
    EXPECT_TRUE(XlsxDevice::looksNumeric(QStringLiteral("12.5"), value));
    EXPECT_TRUE(XlsxDevice::looksNumeric(QStringLiteral("0"), value));
    // Refused: a leading zero, a missing whole part, a trailing zero after the point, a 13-digit
    // code, exponent form, a leading space and empty text.
    for (const char* text : {"012", ".50", "12.50", "9551234567890", "1e5", " 3", ""})
        EXPECT_FALSE(XlsxDevice::looksNumeric(QString::fromLatin1(text), value)) << text;
}

TEST(ExportFormatNames, EachDeviceHasANameAndAnExtensionNamesOne)
{
    // Names match without regard to case, and xlsx-grid is a second name for the page-grid form. A
    // word processor extension, a whole file name and the bare rows suffix name nothing.
    const struct
    {
        const char* name;
        std::optional<ExportFormat> format;
    } cases[] = {
        {"xlsx", ExportFormat::Xlsx},
        {"xlsx-grid", ExportFormat::Xlsx},
        {"XLSX-Rows", ExportFormat::XlsxRows},
        {"jpeg", ExportFormat::Jpeg},
        {"prn", ExportFormat::Text},
        {"wk1", ExportFormat::Lotus},
        {"doc", std::nullopt},
        {"", std::nullopt},
        {"a.pdf", std::nullopt},
        {"rows", std::nullopt},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExportFormats::fromName(QString::fromLatin1(c.name)), c.format) << c.name;

    // An .xlsx file is the page grid; every device is reached by its own name, and the menus
    // tell the two Excel forms apart.
    EXPECT_EQ(ExportFormats::fromFileName(QStringLiteral("labels.XLSX")), ExportFormat::Xlsx);
    QStringList filters;
    // Every format's name must map back to that format. The file filters must also be distinct, so
    // no two formats share a menu entry.
    for (ExportFormat format : ExportFormats::all()) {
        EXPECT_EQ(ExportFormats::fromName(ExportFormats::name(format)), format)
            << ExportFormats::name(format).toStdString();
        filters.append(ExportFormats::fileFilter(format));
    }
    filters.removeDuplicates();
    EXPECT_EQ(filters.size(), ExportFormats::all().size());
    // .xlsx appears in the extension list only once, so a file name picks a single format.
    EXPECT_EQ(ExportFormats::extensionList().count(QStringLiteral(".xlsx")), 1);
}

TEST(ExportText, ExcelRowHeadingsAreFieldsAndCaptionsEachOnce)
{
    auto element = [](ElementKind kind, const char* name, const char* content) {
        ReportElement e;
        e.kind = kind;
        e.name = QString::fromLatin1(name);
        (kind == ElementKind::Caption || kind == ElementKind::Memo ? e.caption : e.fieldName) =
            QString::fromLatin1(content);
        return e;
    };
    using K = ElementKind;
    const QList<ReportElement> columns{
        element(K::FieldText, "ppDBText3", "SCANCODE"),
        element(K::Caption, "ppLabel3", "RM"),
        element(K::Caption, "ppLabel9", "SCANCODE 2"),
        element(K::Barcode, "ppDBBarCode1", "SCANCODE"),
        element(K::CheckBox, "ppDBCheckBox1", "SCANCODE"),
        element(K::Memo, "ppMemo1", "Offer\nends Friday"),
        element(K::Caption, "ppLabel5", ""),
    };
    // Worked: the barcode's SCANCODE is taken, and so is SCANCODE 2 (by a caption), so the barcode
    // becomes SCANCODE 3 and the check box SCANCODE 4. The memo contributes only its first line,
    // Offer, and the empty caption falls back to its element name.
    EXPECT_EQ(XlsxDevice::headings(columns),
              (QStringList{"SCANCODE", "RM", "SCANCODE 2", "SCANCODE 3", "SCANCODE 4", "Offer",
                           "ppLabel5"}));
}

TEST_F(FileExport, TextPlacesEachTextOnTheCharacterGrid)
{
    ASSERT_EQ(render(QStringLiteral("labels.txt")), 2);
    const QByteArray text = test::TestFiles::read(dir.filePath(QStringLiteral("labels.txt")));
    // Each page ends with a form feed, so two pages give two form feeds.
    EXPECT_EQ(text.count('\f'), 2);
    const QList<QByteArray> pages = text.split('\f');
    const QList<QByteArray> lines = pages[0].split('\n');
    // 10 characters and 6 lines an inch: the first name at column 4 of line 1 (6.35 mm down), the
    // second at column 30 (72.116 + 3.175 mm).
    ASSERT_GT(lines.size(), 3);
    EXPECT_EQ(lines[1].indexOf("NAME01"), 4) << lines[1].toStdString();
    EXPECT_EQ(lines[1].indexOf("NAME02"), 30) << lines[1].toStdString();
    EXPECT_TRUE(pages[1].contains("NAME22"));
}

TEST(ExportText, RtfEscapesWhatWouldBeMarkup)
{
    const struct
    {
        QString text;
        QByteArray rtf;
    } cases[] = {
        {QStringLiteral("{\\par}"), "\\{\\\\par\\}"},
        {QStringLiteral("a\tb"), "a\\tab b"},
        {QStringLiteral("x\x01\x1b\r\ny\x7f"), "xy"},
        {QStringLiteral("caf\u00e9"), "caf\\u233?"},
        {QStringLiteral("\u4e2d"), "\\u20013?"},
        {QStringLiteral("\uffe5"), "\\u-27?"},
        {QString::fromUtf8("\xf0\x9f\x98\x80"), "\\u-10179?\\u-8704?"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RtfText::escape(c.text), c.rtf) << c.text.toStdString();
}

TEST(ExportText, WorksheetLabelsAreInCodePage437)
{
    // A character the code page lacks, such as €, becomes ?, and the tab becomes a space.
    EXPECT_EQ(WorksheetDevice::toCodePage437(QStringLiteral("Caf\u00e9 \u00a3\u00bd\u20ac\tA")),
              QByteArray("Caf\x82 \x9c\xab? A"));
}

TEST(ExportText, OnlyQueueNamesReachLp)
{
    // Device and port names such as LPT1, COM1:, PRN and FILE:, in any case, are not queues, and
    // neither are blank names.
    for (const char* port : {"LPT1", "lpt2", "COM1:", "PRN", "FILE:", "", "  "})
        EXPECT_FALSE(RawPrintQueue::isQueue(QString::fromLatin1(port))) << port;
    EXPECT_TRUE(RawPrintQueue::isQueue(QStringLiteral("Epson_LX350")));
    EXPECT_TRUE(RawPrintQueue::isValidQueueName(QStringLiteral("Epson_LX350")));
    // A valid queue name may not start with a dash or contain spaces, quotes, shell punctuation, a
    // slash, a hash or non-ASCII letters.
    for (const char* name : {"-h", "a b", "a;b'c", "a/b", "x#1", "q\"", "\xc3\xa9"})
        EXPECT_FALSE(RawPrintQueue::isValidQueueName(QString::fromUtf8(name))) << name;
}

TEST_F(FileExport, UnknownExtensionAndUnwritableFolderAreErrors)
{
    try {
        // The .doc extension names no export format, so render throws an AppError.
        render(QStringLiteral("labels.doc"));
        FAIL() << "no error";
    } catch (const platform::AppError& error) {
        EXPECT_TRUE(
            error.message().startsWith(QStringLiteral("No export format for the file name ")));
    }
    // A folder that does not exist makes the PDF write fail, and the message carries the full
    // target path.
    const QString target = dir.filePath(QStringLiteral("missing/labels.pdf"));
    try {
        ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, target);
        FAIL() << "no error";
    } catch (const platform::WriteError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + target);
    }
}

} // namespace

} // namespace shelvix::report
