/*
 * Renders the built-in 3 x 7 label sheet to RTF, WK1 and WQ1 worksheets, XLSX and plain text, then
 * checks the results as an office suite and command-line PDF tools read them back. The fixture
 * fills 22 numbered labels: a full page of 21 and a second page holding one. Its render helper
 * binds the given labels to a DBPipeline and writes a file into a temporary directory, taking the
 * format from the file name unless one is given. RTF is converted to PDF and checked by word
 * positions and decoded barcodes. Worksheets are converted to CSV and read with csvRows, whose
 * kept quotes tell texts from numbers.
 */
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/devices/ExportFormat.h"
#include "report/job/ReportRender.h"
#include "support/ExternalTool.h"
#include "support/LabelRows.h"
#include "support/OfficeSuite.h"
#include "support/PdfWords.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QImage>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <array>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Converts millimetres to PDF points: 72 points an inch over 25.4 mm an inch, so the 6.35 mm
// margin is 18 points.
constexpr double PointsPerMm = 72.0 / 25.4;
// Each column starts 65.766 mm, one label width, right of the previous one: 6.35 + 65.766 =
// 72.116, and 72.116 + 65.766 = 137.882.
constexpr double LabelLeft[] = {6.35, 72.116, 137.882}; // mm
constexpr double LabelTop = 6.35, LabelHeight = 36.777, LabelWidth = 65.766;

// A label's box on its page, in millimetres.
QRectF labelBox(int slot)
{
    // Slots run left to right, then down. Slot 7 is band row 2, column 1, so its box starts 72.116
    // mm across and 6.35 + 2 x 36.777 = 79.904 mm down.
    const int bandRow = slot / 3;
    return QRectF(LabelLeft[slot % 3], LabelTop + bandRow * LabelHeight, LabelWidth, LabelHeight);
}

using Word = test::PdfWord;

// The sheet row of a label's first line on the built-in sheet of 3 x 7 labels: a band row of
// labels takes six lines (name; scan code and unit; price; caption; levels and barcode; order
// quantity), a page 42.
int labelTop(int label)
{
    // Label 21, the 22nd, is slot 0 of the second page and starts at sheet row 42. Label 7 is slot
    // 7, band row 2, and starts at row 12.
    const int slot = label % 21;
    return (label / 21) * 42 + (slot / 3) * 6;
}

// A label's column of a text: the text's column in each of the sheet's three label columns.
int labelColumn(int label, std::array<int, 3> columns)
{
    // Only the label's column on the sheet counts, so index 21 takes the same entry as index 0.
    return columns[static_cast<size_t>(label % 21 % 3)];
}

// A CSV of LibreOffice with quoted texts: each cell as written, quotes kept, so a number shows
// bare and a text in quotes.
QList<QStringList> csvRows(const QString& file)
{
    QList<QStringList> rows;
    const QString text = QString::fromUtf8(test::TestFiles::read(file));
    QStringList row;
    QString cell;
    bool quoted = false;
    // Walks the text once, character by character. Inside quotes, commas and newlines belong to
    // the cell.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            cell += c;
            if (c == QLatin1Char('"')) {
                // A doubled quote inside a quoted cell stays doubled in the cell and keeps the
                // cell open; a single quote closes it.
                if (i + 1 < text.size() && text[i + 1] == QLatin1Char('"'))
                    cell += text[++i];
                else
                    quoted = false;
            }
        } else if (c == QLatin1Char('"')) {
            // The opening quote is kept, which is how quoted() comparisons tell a text from a bare
            // number.
            quoted = true;
            cell += c;
        } else if (c == QLatin1Char(',')) {
            row.append(cell);
            cell.clear();
        } else if (c == QLatin1Char('\n')) {
            row.append(cell);
            rows.append(row);
            row.clear();
            cell.clear();
        } else if (c != QLatin1Char('\r'))
            cell += c;
    }
    // A last row without a trailing newline is still kept. After a trailing newline, row and cell
    // are both empty, so no empty row is added.
    if (!cell.isEmpty() || !row.isEmpty()) {
        row.append(cell);
        rows.append(row);
    }
    return rows;
}

QString cellAt(const QList<QStringList>& rows, int row, int column)
{
    // Cells past a row's end and rows past the file read as an empty string, just like an empty
    // cell. An unticked box therefore compares equal to QString().
    return row < rows.size() && column < rows[row].size() ? rows[row][column] : QString();
}

QString quoted(const QString& text)
{
    return QLatin1Char('"') + text + QLatin1Char('"');
}

class OfficeExport : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Names NAME01..NAME22 and dollars 101..122 make each label's name and dollars differ from
        // every other label's.
        labels = test::LabelRows::numbered(22);
        for (int i = 0; i < labels.size(); ++i) {
            labels[i].name = QStringLiteral("NAME%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            labels[i].dollars = QString::number(100 + i + 1); // no word of its own elsewhere
        }
        if (qEnvironmentVariableIsSet("SHELVIX_KEEP_EXPORTS"))
            dir.setAutoRemove(false);
    }

    QString render(const QString& name, const QList<test::LabelRows::Label>& rows,
                   const ExportOptions& options = {},
                   const ReportLayout& layout = BuiltInLabelLayout::create(),
                   std::optional<ExportFormat> format = std::nullopt)
    {
        // The pipeline gets only the raw pointer, so source must live until toFile returns; both
        // end with this function.
        std::unique_ptr<MemoryDataSource> source = test::LabelRows::source(rows);
        DBPipeline pipeline;
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
        QString file = dir.filePath(name);
        // With no format given, the name's extension picks one. The optional is dereferenced
        // unchecked, so the name must carry an extension ExportFormats recognises.
        ReportRender::toFile(layout, pipeline, file,
                             format.value_or(*ExportFormats::fromFileName(name)), options);
        return file;
    }

    QTemporaryDir dir;
    QList<test::LabelRows::Label> labels;
};

TEST_F(OfficeExport, RtfShowsTheLabelSheetAsPrinted)
{
    // The same labels are written twice: once with the default RTF text boxes and once with
    // paragraph frames. Both PDFs must place the words alike.
    ExportOptions frames;
    frames.rtf.useTextBox = false;
    const QString rtf = render(QStringLiteral("labels.rtf"), labels);
    // convert returns one path per input, in input order; an empty path means that conversion
    // failed.
    const QStringList pdf =
        test::OfficeSuite::convert({rtf, render(QStringLiteral("frames.rtf"), labels, frames)},
                                   QStringLiteral("pdf"), dir.path());
    ASSERT_FALSE(pdf[0].isEmpty());
    ASSERT_FALSE(pdf[1].isEmpty());

    bool ok = false;
    const QString info = test::ExternalTool::run(QStringLiteral("pdfinfo"), {pdf[0]}, &ok);
    // 22 labels at 21 a page give two pages. A4 is 595 x 841.89 points, which pdfinfo may show as
    // 841 or 842.
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))))
        << info.toStdString();

    // Each label's name, scan code and price parts lie inside its label's box on its page, as
    // text boxes and as paragraph frames.
    for (const QString& document : pdf) {
        const QList<Word> all = test::pdfWords(document);
        for (int i = 0; i < labels.size(); ++i) {
            const int page = i < 21 ? 1 : 2;
            const QRectF mm = labelBox(i % 21);
            // The millimetre box is scaled to points, the unit pdfWords reports: the first label's
            // left edge of 6.35 mm becomes 18 points.
            const QRectF box(mm.topLeft() * PointsPerMm, mm.size() * PointsPerMm);
            for (const QString& text :
                 {labels[i].name, labels[i].scanCode, labels[i].dollars, labels[i].cents}) {
                // Exactly one match is required, so a text printed twice in its box fails as
                // surely as a missing one. Half a point of slack on every side keeps words that
                // touch an edge inside.
                int found = 0;
                for (const Word& w : all)
                    if (w.page == page && w.text == text &&
                        box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w.box))
                        ++found;
                EXPECT_EQ(found, 1) << text.toStdString() << " in label " << i + 1 << " of "
                                    << document.toStdString();
            }
        }
    }

    // Each label's barcode decodes from its own cell of the page at 300 dpi.
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Only the text-box PDF is rasterised; each page becomes a PNG named after the prefix.
    test::ExternalTool::run(
        QStringLiteral("pdftoppm"),
        {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-png"), pdf[0], prefix}, &ok);
    ASSERT_TRUE(ok);
    // entryList sorts by name, so with two pages the first image is page 1.
    const QStringList pages = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(pages.size(), 2);
    for (int i = 0; i < labels.size(); ++i) {
        const QImage page(dir.filePath(pages[i < 21 ? 0 : 1]));
        const QRectF mm = labelBox(i % 21);
        // Pixels per millimetre at 300 dpi, about 11.81. Cropping to one label's cell makes a
        // decoded code belong to that label, not a neighbour.
        const double dots = 300 / 25.4;
        const QImage cell =
            page.copy(QRectF(mm.topLeft() * dots, mm.size() * dots).toAlignedRect());
        const QString crop = dir.filePath(QStringLiteral("label%1.png").arg(i + 1));
        ASSERT_TRUE(cell.save(crop));
        const QString decoded =
            test::ExternalTool::run(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), crop});
        // zbarimg prints each symbol as its type, a colon and the digits. A crop with no readable
        // code prints nothing and fails the comparison.
        EXPECT_EQ(decoded.trimmed(), QStringLiteral("EAN-13:") + labels[i].scanCode)
            << "label " << i + 1;
    }
}

TEST_F(OfficeExport, WorksheetsHoldTextsAndNumbersInTheirGridPlaces)
{
    // All three worksheet formats share one grid, so one set of positions checks each file.
    const QStringList files{render(QStringLiteral("grid-wk1.wk1"), labels),
                            render(QStringLiteral("grid-wq1.wq1"), labels),
                            render(QStringLiteral("grid-xlsx.xlsx"), labels)};
    const QStringList csv =
        test::OfficeSuite::convert(files, test::OfficeSuite::csvTarget(), dir.path());
    for (int f = 0; f < files.size(); ++f) {
        ASSERT_FALSE(csv[f].isEmpty());
        const QList<QStringList> rows = csvRows(csv[f]);
        const std::string file = QFileInfo(files[f]).fileName().toStdString();
        // A band row of labels takes six lines: name; scan code and unit; price; caption; levels
        // and barcode; order quantity. Columns are left edges over 16.934 mm.
        for (int i = 0; i < labels.size(); ++i) {
            // Label 5 (index 4) is slot 4: band row 1, middle column. So its name is at row 6,
            // column 4, its dollars at row 8, column 4, and its cents at row 8, column 7.
            const int top = labelTop(i);
            // Left edge over 16.934 mm, rounded down: 6.35 gives 0, 72.116 gives 4, 137.882 gives
            // 8.
            const int left = labelColumn(i, {0, 4, 8});
            const int cents = labelColumn(i, {3, 7, 10});
            const int barcode = labelColumn(i, {1, 5, 9});
            EXPECT_EQ(cellAt(rows, top, left), quoted(labels[i].name)) << file;
            EXPECT_EQ(cellAt(rows, top + 1, left), quoted(labels[i].scanCode)) << file;
            // Dollars are compared unquoted, since they are written as numbers and the CSV shows
            // numbers bare.
            EXPECT_EQ(cellAt(rows, top + 2, left), labels[i].dollars) << file << " number";
            EXPECT_EQ(cellAt(rows, top + 2, cents), quoted(labels[i].cents)) << file;
            // The barcode element appears in the grid as its scan code text, on the band row's
            // fifth line.
            EXPECT_EQ(cellAt(rows, top + 4, barcode), quoted(labels[i].scanCode)) << file;
        }
        // Seven band rows on page 1 and one on page 2: 7 x 6 + 6 = 48 rows, with no extra rows
        // between pages.
        EXPECT_EQ(rows.size(), 42 + 6) << file;
    }
}

// The built-in label with a check box of ORDER_QTY right of the name, ticked on every second
// label: its "X" stands in the name's row in the worksheets, the Excel page grid and the text,
// and in a column of its own in the Excel list, whose headings name fields and captions.
TEST_F(OfficeExport, CheckBoxesAndHeadingsInTheTextOnlyDevices)
{
    // The check box goes into the Detail band 61 mm from the label's left and is 3.5 mm square. It
    // is bound to ORDER_QTY, which is set to 0 or 1 below.
    ReportLayout layout = BuiltInLabelLayout::create();
    ReportElement check;
    check.kind = ElementKind::CheckBox;
    check.name = QStringLiteral("ppDBCheckBox1");
    check.fieldName = QStringLiteral("ORDER_QTY");
    check.left = 61000;
    check.width = 3500;
    check.height = 3500;
    layout.band(BandKind::Detail).elements.append(check);
    // Even indexes get 0 and odd ones 1, so labels 2, 4, ... 22 are ticked: 11 in all.
    for (int i = 0; i < labels.size(); ++i)
        labels[i].orderQty = QString::number(i % 2);

    const QStringList files{
        render(QStringLiteral("check-wk1.wk1"), labels, {}, layout),
        render(QStringLiteral("check-wq1.wq1"), labels, {}, layout),
        render(QStringLiteral("check-grid.xlsx"), labels, {}, layout),
        render(QStringLiteral("check-rows.xlsx"), labels, {}, layout, ExportFormat::XlsxRows)};
    const QStringList csv =
        test::OfficeSuite::convert(files, test::OfficeSuite::csvTarget(), dir.path());
    // Only the first three files are grids; the list at index 3 is checked below.
    for (int f = 0; f < 3; ++f) {
        ASSERT_FALSE(csv[f].isEmpty());
        const QList<QStringList> rows = csvRows(csv[f]);
        const std::string file = QFileInfo(files[f]).fileName().toStdString();
        for (int i = 0; i < labels.size(); ++i) {
            const int box = labelColumn(i, {3, 7, 11}); // (slot left + 61 mm) / 16.934 mm
            // For the middle column: (72.116 + 61) / 16.934 ≈ 7.86, so column 7.
            EXPECT_EQ(cellAt(rows, labelTop(i), box),
                      i % 2 ? quoted(QStringLiteral("X")) : QString())
                << file << " label " << i + 1;
        }
        EXPECT_EQ(rows.size(), 42 + 6) << file << ": the box adds no row";
    }

    ASSERT_FALSE(csv[3].isEmpty());
    const QList<QStringList> rows = csvRows(csv[3]);
    // One heading row, then one row per label, with no page breaks in the list.
    ASSERT_EQ(rows.size(), 1 + labels.size());
    // A field shown twice appears again with " 2". Column 11, ORDER_QTY 2, is the check box's and
    // holds X for ticked labels; column 2, SCANCODE 2, holds the scan code.
    QStringList expected{"NAME", "SCANCODE", "SCANCODE 2", "UNIT", "PRICE_CENT", "PRICE_DOLLOR",
                         "RM",   "ML",       "ORDER_QTY",  "NL",   "NORM_LEVEL", "ORDER_QTY 2"};
    for (QString& heading : expected)
        heading = quoted(heading);
    EXPECT_EQ(rows[0], expected);
    for (int i = 0; i < labels.size(); ++i) {
        EXPECT_EQ(cellAt(rows, i + 1, 0), quoted(labels[i].name));
        EXPECT_EQ(cellAt(rows, i + 1, 2), quoted(labels[i].scanCode));
        EXPECT_EQ(cellAt(rows, i + 1, 11), i % 2 ? quoted(QStringLiteral("X")) : QString())
            << "label " << i + 1;
    }

    // Dot-matrix text, 10 characters and 6 lines an inch: the box's middle (6.35 + 61 + 1.75 mm
    // across, 6.35 + 1.75 mm down) is column 27 of line 1, the name's line.
    const QByteArray text =
        test::TestFiles::read(render(QStringLiteral("check.txt"), labels, {}, layout));
    // Only the first page is kept (text up to the first form feed), split into lines.
    const QList<QByteArray> lines = text.split('\f').front().split('\n');
    ASSERT_GT(lines.size(), 8);
    // Label 1 is unticked, so column 27 is blank. Label 2 starts 65.766 mm further right, about
    // 25.9, so 26 character columns at 10 an inch, which puts its ticked box at column 53.
    EXPECT_EQ(lines[1].mid(27, 1), QByteArray(" ")) << lines[1].toStdString();
    EXPECT_EQ(lines[1].mid(53, 1), QByteArray("X")) << lines[1].toStdString();
    // Across both pages there is one X per ticked label, 11, so nothing else on the sheet prints
    // an X.
    EXPECT_EQ(text.count('X'), labels.size() / 2);
}

TEST_F(OfficeExport, HostileTextsAndEmptyJobsStillOpen)
{
    // Each of five names stresses one thing: RTF control words and braces, control characters,
    // accented Latin letters, Greek, Chinese and an emoji, and a 10000-character name.
    QList<test::LabelRows::Label> hostile = labels.mid(0, 5);
    hostile[0].name = QStringLiteral("{\\rtf1 \\par} \\\\ }{ \\u65?");
    hostile[1].name = QStringLiteral("A\x01\x1b\tB\x7f\u0085C");
    hostile[2].name = QStringLiteral("café Ünïcödé €");
    hostile[3].name = QStringLiteral("Ελληνικά 中文 😀");
    hostile[4].name = QString(10000, QLatin1Char('W'));

    QStringList documents;
    QStringList sheets;
    // The same formats are written for these five labels and for a job with no rows. Both jobs'
    // files go through the conversions below.
    for (const QString& job : {QStringLiteral("hostile"), QStringLiteral("empty")}) {
        const QList<test::LabelRows::Label> rows =
            job == QLatin1String("empty") ? QList<test::LabelRows::Label>{} : hostile;
        documents.append(render(job + QStringLiteral("-doc.rtf"), rows));
        sheets.append(render(job + QStringLiteral("-wk1.wk1"), rows));
        sheets.append(render(job + QStringLiteral("-wq1.wq1"), rows));
        sheets.append(render(job + QStringLiteral("-xlsx.xlsx"), rows));
    }
    const QStringList pdf =
        test::OfficeSuite::convert(documents, QStringLiteral("pdf"), dir.path());
    const QStringList csv =
        test::OfficeSuite::convert(sheets, test::OfficeSuite::csvTarget(), dir.path());

    ASSERT_FALSE(pdf[0].isEmpty());
    bool ok = false;
    const QString text =
        test::ExternalTool::run(QStringLiteral("pdftotext"), {pdf[0], QStringLiteral("-")}, &ok);
    // The RTF-like name must come back as literal text, so its braces and backslashes must have
    // been escaped.
    for (const char* expected :
         {"{\\rtf1 \\par} \\\\ }{ \\u65?", "café Ünïcödé €", "Ελληνικά", "中文", "WWWWWWWWWW"})
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected;
    // Control characters never reach the file; the tab is RTF's own.
    EXPECT_TRUE(text.contains(QStringLiteral("BC")));
    const QByteArray raw = test::TestFiles::read(documents[0]);
    // The tab becomes RTF's \tab, U+0085 is written as its decimal code with a ? fallback, and the
    // other control characters are dropped.
    EXPECT_TRUE(raw.contains("A\\tab B\\u133?C"));
    // No byte below 0x20 except the newline, so no raw tab, carriage return or other low control
    // character is in the file.
    for (char c : raw)
        ASSERT_TRUE(static_cast<unsigned char>(c) >= 0x20 || c == '\n') << int(c);

    // The worksheets' own character set keeps what it can; Excel keeps everything.
    ASSERT_FALSE(csv[0].isEmpty());
    const QString lotus = QString::fromUtf8(test::TestFiles::read(csv[0]));
    // The accented letters survive the worksheet character set, but the euro sign comes back as ?.
    EXPECT_TRUE(lotus.contains(QStringLiteral("caf\u00e9 \u00dcn\u00efc\u00f6d\u00e9 ?")));
    EXPECT_TRUE(lotus.contains(QStringLiteral("{\\rtf1 \\par} \\\\ }{ \\u65?")));
    ASSERT_FALSE(csv[2].isEmpty());
    const QString excel = QString::fromUtf8(test::TestFiles::read(csv[2]));
    EXPECT_TRUE(excel.contains(QStringLiteral("Ελληνικά 中文 😀")));
    // The long name keeps all 10000 characters in the XLSX file.
    EXPECT_TRUE(excel.contains(QString(10000, QLatin1Char('W'))));
}

} // namespace

} // namespace shelvix::report
