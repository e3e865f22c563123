/*
 * Tests for a Report laid over the built-in label layout, driven through its screen, printer and
 * file devices and checked by what is shown, printed or written. Each test queues the modal
 * dialogs it expects with ui.modals.onNext, in the order they will open; each callback inspects or
 * drives its dialog and returns the result the dialog ends with, and report.print() then runs the
 * job. Outputs are read back with external tools (pdfinfo, unzip), PDF word extraction, rasterised
 * pages and a loopback printer. The ReportRun fixture rebuilds the 22-row source, the pipeline and
 * the layout for every test, and puts the preview preferences in that test's temporary directory.
 */
#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateWriter.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/Report.h"
#include "support/ExternalTool.h"
#include "support/LabelRows.h"
#include "support/LoopbackPrinter.h"
#include "support/PdfRaster.h"
#include "support/PdfWords.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>
#include <QWheelEvent>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace shelvix::report {

namespace {

// Runs pdfinfo and reads the number after "Pages:". It returns -1 when the tool fails or prints no
// such line, so a file that was never written never equals a real page count.
int pdfPages(const QString& pdf)
{
    bool ok = false;
    const QString info = test::ExternalTool::run(QStringLiteral("pdfinfo"), {pdf}, &ok);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return ok && m.hasMatch() ? m.captured(1).toInt() : -1;
}

// Clicks the tool button with this object name. ASSERT_NE only returns from this void helper, so
// after a missing button the calling test carries on and fails at its own later checks.
void click(QDialog& dialog, const char* button)
{
    auto* b = dialog.findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

// A fresh report for each test. It has 22 numbered rows, declared fields matching the built-in
// layout, and preferences kept in a per-test directory.
class ReportRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // 22 rows fill one 21-slot sheet and one label of a second, so most tests expect 2 pages.
        source = test::LabelRows::source(test::LabelRows::numbered(22));
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
        report.setLayout(BuiltInLabelLayout::create());
        report.setDataPipeline(&pipeline);
        // Because the preferences file sits in the per-test temporary directory, a zoom remembered
        // in one test never reaches another.
        report.setPreviewPreferencesFile(dir.filePath(QStringLiteral("config/preview.ini")));
    }

    test::ScriptedUi ui;
    // Members are initialised in declaration order, so ui has to be declared above report, which
    // is built from ui.services.
    Report report{ui.services};
    std::unique_ptr<MemoryDataSource> source;
    DBPipeline pipeline;
    QTemporaryDir dir;
};

TEST_F(ReportRun, PreviewIsCreatedThenShownModallyAtOneHundredPercent)
{
    // Records the order of the two hooks. "created, shown 0" proves onPreviewFormCreate runs
    // before any modal is shown, and that a window state it sets is still there when the dialog
    // opens.
    std::vector<QString> events;
    report.onPreviewFormCreate = [&](PreviewDialog& preview) {
        events.push_back(QStringLiteral("created, shown %1").arg(ui.modals.shown().size()));
        preview.setWindowState(Qt::WindowMaximized);
    };
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        events.push_back(QStringLiteral("shown"));
        EXPECT_TRUE(preview.windowState() & Qt::WindowMaximized);
        EXPECT_EQ(preview.pageCount(), 2);
        EXPECT_EQ(preview.currentPage(), 1);
        EXPECT_EQ(preview.zoomPercent(), 100);
        EXPECT_EQ(preview.pageImage().size(), QSize(794, 1123));
        click(preview, "nextPage");
        EXPECT_EQ(preview.currentPage(), 2);
        // The preview has only 2 pages, so a second nextPage must leave it on page 2 rather than
        // go past the end.
        click(preview, "nextPage");
        EXPECT_EQ(preview.currentPage(), 2);
        click(preview, "wholePage");
        EXPECT_EQ(preview.zoomMode(), PreviewDialog::ZoomMode::WholePage);
        // Whole-page zoom fits the full page into the view, which here comes out below 100 %.
        EXPECT_LT(preview.zoomPercent(), 100);
        click(preview, "firstPage");
        EXPECT_EQ(preview.currentPage(), 1);
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::ScreenDevice);
    report.print();
    EXPECT_EQ(events,
              (std::vector<QString>{QStringLiteral("created, shown 0"), QStringLiteral("shown")}));
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>{QStringLiteral("PreviewForm")});
}

// A linked picture whose file is gone prints nothing in its box; the preview names the file.
TEST_F(ReportRun, PreviewNamesAMissingPictureFile)
{
    // A picture element linked to logo.png in the temporary directory, a file this test never
    // writes.
    ReportLayout layout = BuiltInLabelLayout::create();
    ReportElement logo;
    logo.kind = ElementKind::Picture;
    logo.name = QStringLiteral("ppImage1");
    logo.width = logo.height = 10000;
    logo.picture.fileName = dir.filePath(QStringLiteral("logo.png"));
    layout.band(BandKind::Detail).elements.append(logo);
    report.setLayout(layout);
    ui.modals.onNext([&](QDialog& dialog) {
        auto* problems = dialog.findChild<QLabel*>(QStringLiteral("previewProblems"));
        EXPECT_TRUE(problems && problems->isVisibleTo(&dialog));
        EXPECT_EQ(problems ? problems->text() : QString(),
                  QStringLiteral("Picture file not found: ") +
                      QDir::toNativeSeparators(logo.picture.fileName));
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::ScreenDevice);
    report.print();
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>{QStringLiteral("PreviewForm")});
}

// The toolbar as on the desktop: icons with their names as tool tips, a zoom box that takes the
// listed and typed zooms, Ctrl+wheel, the paging keys and Ctrl+P.
TEST_F(ReportRun, PreviewToolbarZoomBoxAndKeysWork)
{
    int printed = 0;
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        preview.onPrint = [&] { ++printed; };
        // Every toolbar button must exist and carry an icon and a non-empty tool tip.
        for (const char* name : {"print", "export", "wholePage", "pageWidth", "zoom100",
                                 "firstPage", "priorPage", "nextPage", "lastPage", "close"}) {
            auto* tool = preview.findChild<QToolButton*>(QString::fromLatin1(name));
            EXPECT_TRUE(tool && !tool->icon().isNull() && !tool->toolTip().isEmpty()) << name;
        }
        auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("zoom"));
        EXPECT_EQ(zoom->currentText(), QStringLiteral("100 %"));
        zoom->setCurrentIndex(zoom->findText(QStringLiteral("400 %")));
        // QComboBox emits activated only on user interaction, so after setCurrentIndex the test
        // emits it itself to act like a pick from the list.
        emit zoom->activated(zoom->currentIndex());
        EXPECT_EQ(preview.zoomPercent(), 400);
        zoom->setEditText(QStringLiteral("130"));
        // No real typing or focus change happens here, so editingFinished is emitted by hand to
        // commit the typed text.
        emit zoom->lineEdit()->editingFinished();
        EXPECT_EQ(preview.zoomPercent(), 130);
        EXPECT_EQ(zoom->currentText(), QStringLiteral("130 %"));
        // Text that is not a zoom is rejected, and the box goes back to showing the last zoom
        // taken, "130 %".
        zoom->setEditText(QStringLiteral("big"));
        emit zoom->lineEdit()->editingFinished();
        EXPECT_EQ(zoom->currentText(), QStringLiteral("130 %"));
        // Named zooms can be typed as well as numbers; "page width" switches the mode instead of
        // setting a percentage.
        zoom->setEditText(QStringLiteral("page width"));
        emit zoom->lineEdit()->editingFinished();
        EXPECT_EQ(preview.zoomMode(), PreviewDialog::ZoomMode::PageWidth);

        preview.setZoom(PreviewDialog::ZoomMode::Percent, 100);
        auto* viewport = preview.findChild<QScrollArea*>()->viewport();
        // A single wheel notch (angleDelta 120) forward with Ctrl held. Starting from 100 %, it
        // gives 125 %.
        QWheelEvent wheel(QPointF(10, 10), viewport->mapToGlobal(QPointF(10, 10)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase,
                          false);
        QApplication::sendEvent(viewport, &wheel);
        EXPECT_EQ(preview.zoomPercent(), 125);

        // Key clicks and the Ctrl+P shortcut only reach a window that is shown and active, so the
        // test waits for activation before sending keys.
        preview.show();
        preview.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&preview));
        QTest::keyClick(&preview, Qt::Key_PageDown);
        EXPECT_EQ(preview.currentPage(), 2);
        QTest::keyClick(&preview, Qt::Key_PageUp);
        EXPECT_EQ(preview.currentPage(), 1);
        QTest::keyClick(&preview, Qt::Key_End);
        EXPECT_EQ(preview.currentPage(), 2);
        QTest::keyClick(&preview, Qt::Key_Home);
        EXPECT_EQ(preview.currentPage(), 1);
        QTest::keyClick(&preview, Qt::Key_P, Qt::ControlModifier);
        // Ctrl+P calls the preview's onPrint hook, set above to a counter, instead of opening a
        // print dialog.
        EXPECT_EQ(printed, 1);
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::ScreenDevice);
    report.print();
}

// The zoom the operator chose is where the next preview opens; until then, the template's.
TEST_F(ReportRun, PreviewRemembersTheChosenZoomBetweenOpenings)
{
    // Three previews in a row. The first opens at the template's 100 % and picks page width, the
    // second must open at page width and types 75 %, and the third must open at 75 %.
    report.setDeviceType(Report::ScreenDevice);
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        EXPECT_EQ(preview.zoomPercent(), 100);
        click(preview, "pageWidth");
        return QDialog::Accepted;
    });
    report.print();
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        EXPECT_EQ(preview.zoomMode(), PreviewDialog::ZoomMode::PageWidth);
        auto* zoom = preview.findChild<QComboBox*>(QStringLiteral("zoom"));
        // A typed zoom may include the " %" suffix.
        zoom->setEditText(QStringLiteral("75 %"));
        emit zoom->lineEdit()->editingFinished();
        return QDialog::Accepted;
    });
    report.print();
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        EXPECT_EQ(preview.zoomMode(), PreviewDialog::ZoomMode::Percent);
        EXPECT_EQ(preview.zoomPercent(), 75);
        return QDialog::Accepted;
    });
    report.print();
}

TEST_F(ReportRun, PreviewOfALongJobLaysOutOnlyThePagesShown)
{
    qint64 rowsMade = 0;
    // 50000 rows built on demand; rowsMade counts how many the pipeline actually asks for.
    MemoryDataSource big(test::LabelRows::fields(), 50000, [&](qint64 row) {
        ++rowsMade;
        test::LabelRows::Label label;
        label.name = QStringLiteral("ROW %1").arg(row + 1);
        label.scanCode = test::LabelRows::validCode(static_cast<int>(row));
        return test::LabelRows::row(label);
    });
    pipeline.setDataSource(&big);
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        // 50000 labels at 21 per sheet makes 2380.95 sheets, rounded up to 2381. Fewer than 25
        // rows made by then shows that only the first page was filled to open the preview.
        EXPECT_EQ(preview.pageCount(), 2381);
        EXPECT_LE(rowsMade, 25);
        click(preview, "lastPage");
        EXPECT_EQ(preview.currentPage(), 2381);
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::ScreenDevice);
    report.print();
    // Paging to the end reads the rows but lays out only the last page.
    EXPECT_LE(rowsMade, 50000 + 25);
}

TEST_F(ReportRun, PrinterDeviceShowsThePrintDialogWhichCanPrintToAFile)
{
    const QString pdf = dir.filePath(QStringLiteral("printed.pdf"));
    report.setAllowPrintToFile(true);
    ui.modals.onNext([&](QDialog& dialog) {
        auto& print = dynamic_cast<PrintDialog&>(dialog);
        // The print dialog is sent to a PDF file and limited to pages 2 to 2, so the file must
        // have exactly one page.
        print.setPrintToFile(ExportFormat::Pdf, pdf);
        print.setPageRange(2, 2);
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::PrinterDevice);
    report.print();
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>{QStringLiteral("PrintDialog")});
    EXPECT_EQ(pdfPages(pdf), 1);

    // Cancel prints nothing.
    const QString other = dir.filePath(QStringLiteral("cancelled.pdf"));
    // The same print dialog is dismissed with Rejected, so nothing may be written to the new file
    // name.
    ui.modals.onNext([&](QDialog& dialog) {
        dynamic_cast<PrintDialog&>(dialog).setPrintToFile(ExportFormat::Pdf, other);
        return QDialog::Rejected;
    });
    report.print();
    EXPECT_FALSE(QFile::exists(other));
}

// The thermal printer chosen in the print dialog: its resolution and the network printer it
// names reach the job, the start label (meaningless on a roll) is set aside, and with no file
// name the labels go to the printer alone.
TEST_F(ReportRun, PrintDialogSendsThermalPrinterLabelsWhereItNames)
{
    test::LoopbackPrinter printer;
    report.setAllowPrintToFile(true);
    ui.modals.onNext([&](QDialog& dialog) {
        auto& print = dynamic_cast<PrintDialog&>(dialog);
        // Asks for start label 5, one copy and no outline. ZPL with an empty file name then sends
        // the job to the printer alone, and the start-label box must be disabled.
        print.setLabelOptions({5, 1, false}, 21);
        print.setPrintToFile(ExportFormat::Zpl, QString());
        EXPECT_FALSE(dialog.findChild<QSpinBox*>(QStringLiteral("startAt"))->isEnabled());
        auto* resolution = dialog.findChild<QComboBox*>(QStringLiteral("zplResolution"));
        // Picks the entry whose item data is 300 in the resolution box; it sets the resolution
        // used for dot sizes below.
        resolution->setCurrentIndex(resolution->findData(300));
        dialog.findChild<QLineEdit*>(QStringLiteral("zplPort"))->setText(printer.address());
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::PrinterDevice);
    report.print();
    const QByteArray job = printer.received();
    // ^XA opens each ZPL label format. 22 of them means every row printed once and no empty slots
    // for the ignored start label.
    EXPECT_EQ(job.count("^XA"), 22);
    const Micrometres width = BuiltInLabelLayout::create().columns.width;
    // ^PW carries the print width in dots, which is the built-in column width converted at the
    // chosen 300 dpi and rounded.
    EXPECT_TRUE(job.contains("^PW" + QByteArray::number(qRound(Units::toDots(width, 300)))));
}

// Start label, copies of each label and the outline, chosen in the print dialog, reach the PDF:
// the first four slots of page 1 stay empty and each item prints twice, one after the other.
TEST_F(ReportRun, PrintDialogLabelOptionsShapeThePrintedPages)
{
    const QString pdf = dir.filePath(QStringLiteral("options.pdf"));
    report.setAllowPrintToFile(true);
    int pagesOffered = 0;
    ui.modals.onNext([&](QDialog& dialog) {
        auto& print = dynamic_cast<PrintDialog&>(dialog);
        print.setPrintToFile(ExportFormat::Pdf, pdf);
        auto* startAt = dialog.findChild<QSpinBox*>(QStringLiteral("startAt"));
        auto* copiesEach = dialog.findChild<QSpinBox*>(QStringLiteral("copiesEach"));
        auto* outline = dialog.findChild<QCheckBox*>(QStringLiteral("outline"));
        auto* toPage = dialog.findChild<QSpinBox*>(QStringLiteral("toPage"));
        EXPECT_TRUE(startAt && copiesEach && outline && toPage);
        if (!startAt || !copiesEach || !outline || !toPage)
            return QDialog::Rejected;
        // startAt goes up to 21, one per slot on a sheet. toPage goes up to 2 for 22 labels before
        // any option changes.
        EXPECT_EQ(startAt->maximum(), 21);
        EXPECT_EQ(toPage->maximum(), 2); // 22 labels
        startAt->setValue(5);
        copiesEach->setValue(2);
        outline->setChecked(true);
        // Read after the changes: 4 empty slots plus 22 × 2 labels makes 48 slots, and 48 over 21
        // rounds up to 3 pages.
        pagesOffered = toPage->maximum(); // 4 empty slots and 44 labels
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::PrinterDevice);
    report.print();
    EXPECT_EQ(pagesOffered, 3);
    EXPECT_EQ(pdfPages(pdf), 3);
    // The options picked in the dialog stay on the report and apply to the next job, including the
    // preview below.
    EXPECT_EQ(report.labelOptions(), (LabelPrintOptions{5, 2, true})); // kept for the next job

    // "ITEM nn" words as (page, slot, nn), the slot from the word's place on the 3 x 7 sheet.
    constexpr double PointsPerMm = 72.0 / 25.4;
    std::vector<std::tuple<int, int, QString>> items;
    bool afterItem = false;
    int slot = -1;
    for (const test::PdfWord& word : test::pdfWords(pdf)) {
        // The word after "ITEM" is its number. It is stored with the slot worked out from that
        // preceding "ITEM".
        if (afterItem) {
            items.emplace_back(word.page, slot, word.text);
            afterItem = false;
        }
        if (word.text == QLatin1String("ITEM")) {
            // The word's centre, in millimetres.
            const double x = word.box.center().x() / PointsPerMm;
            const double y = word.box.center().y() / PointsPerMm;
            // Column and row edges on the sheet in millimetres, with rows starting 6.35 mm down at
            // a pitch of 36.777 mm. For example, a centre at x = 100 and y = 50 gives column 1 and
            // row (50 − 6.35) / 36.777 = 1.19, so row 1 and slot 4.
            const int column = x < 72.116 ? 0 : x < 137.882 ? 1 : 2;
            slot = static_cast<int>((y - 6.35) / 36.777) * 3 + column;
            afterItem = true;
        }
    }
    std::vector<std::tuple<int, int, QString>> expected;
    // Label n goes in slot 4 + n across the pages. Label 0 is slot 4 of page 1, and label 17 (at =
    // 21) is slot 0 of page 2. Its printed number is n / 2 + 1, zero-padded to two digits, so each
    // item's two copies sit side by side.
    for (int label = 0; label < 44; ++label) {
        const int at = 4 + label;
        expected.emplace_back(at / 21 + 1, at % 21,
                              QStringLiteral("%1").arg(label / 2 + 1, 2, 10, QLatin1Char('0')));
    }
    // The PDF's word order is not relied on; both lists are sorted before comparing.
    std::sort(items.begin(), items.end());
    EXPECT_EQ(items, expected);

    // The outline frames the empty first slot too: its left edge (6.35 mm) is drawn halfway down.
    const QImage image = test::rasterisedPdfPage(pdf, 300);
    ASSERT_FALSE(image.isNull());
    // Returns the darkest grey value (0 is black, 255 is white) along one horizontal pixel row at
    // atMm. It scans from fromMm to toMm on the page rasterised at 300 dpi.
    auto darkest = [&image](double fromMm, double toMm, double atMm) {
        const double dots = 300 / 25.4;
        int value = 255;
        for (int x = qRound(fromMm * dots); x <= qRound(toMm * dots); ++x)
            value = qMin(value, qGray(image.pixel(x, qRound(atMm * dots))));
        return value;
    };
    // Halfway down the first row, within half a millimetre of the 6.35 mm edge, the outline of the
    // empty slot 0 must show as dark.
    EXPECT_LT(darkest(5.85, 6.85, 6.35 + 36.777 / 2), 128);
    EXPECT_EQ(darkest(1, 5, 6.35 + 36.777 / 2), 255); // nothing left of the sheet's labels

    // The preview lays out the same pages with the options the report kept.
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        EXPECT_EQ(preview.pageCount(), 3);
        auto* count = preview.findChild<QLabel*>(QStringLiteral("pageCount"));
        EXPECT_TRUE(count && count->text().trimmed() == QStringLiteral("of 3"));
        click(preview, "lastPage");
        EXPECT_EQ(preview.currentPage(), 3);

        // Printing from the preview with other options lays the preview's pages out again.
        ui.modals.onNext([&](QDialog& printDialog) {
            dynamic_cast<PrintDialog&>(printDialog)
                .setPrintToFile(ExportFormat::Pdf, dir.filePath(QStringLiteral("again.pdf")));
            printDialog.findChild<QSpinBox*>(QStringLiteral("startAt"))->setValue(1);
            printDialog.findChild<QSpinBox*>(QStringLiteral("copiesEach"))->setValue(1);
            return QDialog::Accepted;
        });
        click(preview, "print");
        // With start label 1 and one copy, the 22 labels fit on 2 pages again. The page the
        // preview was on, page 3, is held to the new last page.
        EXPECT_EQ(preview.pageCount(), 2);
        EXPECT_EQ(preview.currentPage(), 2);
        EXPECT_TRUE(count && count->text().trimmed() == QStringLiteral("of 2"));
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::ScreenDevice);
    report.print();
    EXPECT_EQ(pdfPages(dir.filePath(QStringLiteral("again.pdf"))), 2);
}

TEST_F(ReportRun, PrintDialogOffersEveryDeviceAndBrowsePicksTheFileAndItsDevice)
{
    // The .wk1 extension is the one that must switch the dialog to the Lotus format after
    // browsing.
    const QString chosen = dir.filePath(QStringLiteral("chosen.wk1"));
    report.setAllowPrintToFile(true);
    ui.modals.onNext([&](QDialog& dialog) {
        auto* format = dialog.findChild<QComboBox*>(QStringLiteral("fileFormat"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileName"));
        // The format box lists every export format once, each entry ending in its "(*.ext)"
        // pattern.
        EXPECT_EQ(format->count(), ExportFormats::all().size());
        for (ExportFormat f : ExportFormats::all())
            EXPECT_NE(format->findText(QStringLiteral("(*.%1)").arg(ExportFormats::extension(f)),
                                       Qt::MatchEndsWith),
                      -1)
                << ExportFormats::extension(f).toStdString();
        dialog.findChild<QCheckBox*>(QStringLiteral("printToFile"))->setChecked(true);
        // RTF is chosen before browsing, so the chooser below must list the RTF filter first.
        format->setCurrentIndex(format->findData(static_cast<int>(ExportFormat::Rtf)));
        dialog.findChild<QPushButton*>(QStringLiteral("browse"))->click();
        // The chooser's file has a known extension: its device is chosen, the name kept.
        EXPECT_EQ(format->currentData().toInt(), static_cast<int>(ExportFormat::Lotus));
        EXPECT_EQ(fileName->text(), chosen);
        // A typed name with a known extension chooses its device too.
        fileName->setText(dir.filePath(QStringLiteral("typed.jpeg")));
        emit fileName->editingFinished();
        EXPECT_EQ(format->currentData().toInt(), static_cast<int>(ExportFormat::Jpeg));
        EXPECT_EQ(fileName->text(), dir.filePath(QStringLiteral("typed.jpeg")));
        // The name is set back to chosen.wk1 before accepting, so that file, in Lotus format, is
        // what the job writes.
        fileName->setText(chosen);
        emit fileName->editingFinished();
        return QDialog::Accepted;
    });
    // Runs second, for the file chooser that the browse button opens while the print dialog is
    // still open.
    ui.modals.onNext([&](QDialog& dialog) {
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(chooser.nameFilters().front(), QStringLiteral("RTF document (*.rtf)"));
        EXPECT_EQ(chooser.nameFilters().size(), ExportFormats::all().size());
        chooser.selectFile(chosen);
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::PrinterDevice);
    report.print();
    EXPECT_EQ(ui.modals.shown(), (std::vector<QString>{QStringLiteral("PrintDialog"),
                                                       QStringLiteral("exportFileChooser")}));
    EXPECT_TRUE(QFile::exists(chosen));
}

TEST_F(ReportRun, PrintDialogOffersBothExcelFormsAndKeepsTheOneChosen)
{
    const QString rows = dir.filePath(QStringLiteral("rows.xlsx"));
    const QString rowsFilter = QStringLiteral("Excel workbook, a label a row (*.xlsx)");
    report.setAllowPrintToFile(true);
    ui.modals.onNext([&](QDialog& dialog) {
        auto* format = dialog.findChild<QComboBox*>(QStringLiteral("fileFormat"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileName"));
        // The format the combo currently holds, read back as an ExportFormat.
        auto current = [format] {
            return static_cast<ExportFormat>(format->currentData().toInt());
        };
        EXPECT_NE(format->findText(QStringLiteral("Excel workbook, page grid (*.xlsx)")), -1);
        EXPECT_NE(format->findText(rowsFilter), -1);
        dialog.findChild<QCheckBox*>(QStringLiteral("printToFile"))->setChecked(true);
        // An .xlsx name typed for another device chooses the page grid.
        fileName->setText(dir.filePath(QStringLiteral("typed.xlsx")));
        emit fileName->editingFinished();
        EXPECT_EQ(current(), ExportFormat::Xlsx);
        // The one-a-row filter picked in the chooser chooses that form ...
        dialog.findChild<QPushButton*>(QStringLiteral("browse"))->click();
        EXPECT_EQ(current(), ExportFormat::XlsxRows);
        EXPECT_EQ(fileName->text(), rows);
        // ... and an .xlsx name typed then keeps it.
        emit fileName->editingFinished();
        EXPECT_EQ(current(), ExportFormat::XlsxRows);
        return QDialog::Accepted;
    });
    ui.modals.onNext([&](QDialog& dialog) {
        auto& chooser = dynamic_cast<QFileDialog&>(dialog);
        EXPECT_EQ(chooser.nameFilters().front(),
                  QStringLiteral("Excel workbook, page grid (*.xlsx)"));
        chooser.selectNameFilter(rowsFilter);
        chooser.selectFile(rows);
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::PrinterDevice);
    report.print();
    bool ok = false;
    // unzip -p writes the first worksheet's XML to stdout. Row 23 is the heading row plus one row
    // per label, 22 in all.
    const QString sheet = test::ExternalTool::run(
        QStringLiteral("unzip"),
        {QStringLiteral("-p"), rows, QStringLiteral("xl/worksheets/sheet1.xml")}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(sheet.contains(QStringLiteral("<t>SCANCODE 2</t>"))) << "the heading row";
    EXPECT_TRUE(sheet.contains(QStringLiteral("<row r=\"23\"")));
}

TEST_F(ReportRun, PrintingFromThePreviewLeavesItsPagesRight)
{
    const QString png = dir.filePath(QStringLiteral("exported.png"));
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        // Export opens the print dialog served by the second onNext. The preview is checked
        // afterwards to show its pages are still laid out as before the export.
        click(preview, "export");
        click(preview, "nextPage");
        EXPECT_EQ(preview.currentPage(), 2);
        // Page 2 still shows label 22 alone: its top-left label area is drawn, the second
        // column is blank.
        const QImage page = preview.pageImage();
        // Dark pixels in the first label area, and in the same area moved 250 pixels right into
        // the second column, which must stay blank.
        int darkLeft = 0, darkSecond = 0;
        for (int y = 24; y < 160; ++y)
            for (int x = 30; x < 260; ++x) {
                darkLeft += qGray(page.pixel(x, y)) < 100;
                darkSecond += qGray(page.pixel(x + 250, y)) < 100;
            }
        EXPECT_GT(darkLeft, 100);
        EXPECT_EQ(darkSecond, 0);
        return QDialog::Accepted;
    });
    ui.modals.onNext([&](QDialog& dialog) {
        dynamic_cast<PrintDialog&>(dialog).setPrintToFile(ExportFormat::Png, png);
        return QDialog::Accepted;
    });
    report.setDeviceType(Report::ScreenDevice);
    report.print();
    EXPECT_EQ(ui.modals.shown(),
              (std::vector<QString>{QStringLiteral("PreviewForm"), QStringLiteral("PrintDialog")}));
    EXPECT_TRUE(QFile::exists(png));
    // PNG export writes one file per page. The first keeps the given name and page 2 gets a "-2"
    // suffix.
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("exported-2.png"))));
}

// A template with its outline visible shows the report and its pages beside the page; the
// built-in layout keeps the pane hidden.
TEST_F(ReportRun, TheOutlinePaneListsThePagesAndShowsTheOneClicked)
{
    // Run once hidden and once visible. Each callback runs inside that iteration's print(), so it
    // may capture the loop's layout by reference.
    for (const bool visible : {false, true}) {
        ReportLayout layout = BuiltInLabelLayout::create();
        layout.settings.outlineVisible = visible;
        report.setLayout(layout);
        ui.modals.onNext([&](QDialog& dialog) {
            auto& preview = dynamic_cast<PreviewDialog&>(dialog);
            auto* outline = preview.findChild<QTreeWidget*>(QStringLiteral("outline"));
            EXPECT_NE(outline, nullptr);
            if (!outline)
                return int(QDialog::Accepted);
            EXPECT_EQ(outline->isVisibleTo(&preview), visible);
            if (!visible)
                return int(QDialog::Accepted);
            EXPECT_EQ(outline->topLevelItemCount(), 1);
            QTreeWidgetItem* root = outline->topLevelItem(0);
            // The single root is named after the job name, with one child per page; clicking the
            // second child moves the preview to page 2.
            EXPECT_EQ(root->text(0), layout.page.jobName);
            EXPECT_EQ(root->childCount(), 2);
            emit outline->itemClicked(root->child(1), 0);
            EXPECT_EQ(preview.currentPage(), 2);
            return int(QDialog::Accepted);
        });
        report.setDeviceType(Report::ScreenDevice);
        report.print();
    }
}

TEST_F(ReportRun, FileDeviceWritesTheTextFileName)
{
    const QString xlsx = dir.filePath(QStringLiteral("labels.xlsx"));
    // The file device writes straight to the text file name, in the format its extension picks,
    // without opening any dialog.
    report.setDeviceType(Report::FileDevice);
    report.setTextFileName(xlsx);
    report.print();
    EXPECT_TRUE(QFile::exists(xlsx));
    EXPECT_TRUE(ui.modals.shown().empty());
}

TEST_F(ReportRun, AnExportReportsEveryPageToItsProgressWindow)
{
    const QString pdf = dir.filePath(QStringLiteral("labels.pdf"));
    report.setDeviceType(Report::FileDevice);
    report.setTextFileName(pdf);
    report.print();
    EXPECT_EQ(pdfPages(pdf), 2);
    // One progress window titled "Exporting", with one step reported per page; the last step is 2
    // of 2. No message is shown on success.
    EXPECT_EQ(ui.modals.progressTitles(), std::vector<QString>{QStringLiteral("Exporting")});
    ASSERT_EQ(ui.modals.progressSteps().size(), 2u);
    EXPECT_EQ(ui.modals.progressSteps().back().done, 2);
    EXPECT_EQ(ui.modals.progressSteps().back().total, 2);
    EXPECT_TRUE(ui.messages.shown().empty());
}

// Cancel after the first page of two: nothing of the job is left (a single file is not written,
// a page file already written is removed), and the operator is told how far it came.
TEST_F(ReportRun, CancelledExportsLeaveNoFileAndSayHowFarTheyCame)
{
    for (const char* name : {"labels.pdf", "labels.png", "labels.svg", "labels.xlsx", "labels.rtf",
                             "labels.wk1", "labels.wq1", "labels.txt"}) {
        SCOPED_TRACE(name);
        ui.messages.clear();
        // The scripted progress window cancels after its first step, which is page 1 of 2.
        ui.modals.cancelProgressAfter(1);
        const QString file = dir.filePath(QString::fromLatin1(name));
        report.setDeviceType(Report::FileDevice);
        report.setTextFileName(file);
        report.print();
        // QDir::Files lists files only, and Hidden adds dot-named ones too. No page file or
        // partial file of any format may be left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList());
        ASSERT_EQ(ui.messages.shown().size(), 1u);
        EXPECT_EQ(ui.messages.shown().front().icon, platform::MessageService::Icon::Information);
        EXPECT_EQ(ui.messages.shown().front().text,
                  QStringLiteral("Exporting was cancelled after page 1 of 2; %1 was not written.")
                      .arg(file));
    }
}

TEST_F(ReportRun, LoadingATemplateReplacesTheLayoutOnlyOnSuccess)
{
    ReportLayout narrow = BuiltInLabelLayout::create();
    narrow.columns.count = 1;
    narrow.columns.positions = {10000};
    // A written template with a single column, which has to differ from the layout in force, so
    // success is visible.
    const QString good = dir.filePath(QStringLiteral("good.rtm"));
    TemplateWriter::write(narrow, good);
    const QString bad = dir.filePath(QStringLiteral("bad.rtm"));
    // The header line is followed by a columns value the reader cannot take.
    test::TestFiles::write(bad, QByteArray("SHELVIX-REPORT-TEMPLATE 1\ncolumns many\n"));
    const QString missing = dir.filePath(QStringLiteral("missing.rtm"));

    const ReportLayout before = report.layout();
    report.setTemplateFileName(missing);
    try {
        report.loadFromFile();
        // Reached only when loading a missing file throws nothing.
        FAIL() << "no error";
    } catch (const platform::FileNotFoundError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("File not found: ") + missing);
    }
    // After each failed load, the layout must be exactly the one in force before.
    EXPECT_EQ(report.layout(), before);

    report.setTemplateFileName(bad);
    EXPECT_THROW(report.loadFromFile(), TemplateError);
    EXPECT_EQ(report.layout(), before);

    report.setTemplateFileName(good);
    report.loadFromFile();
    EXPECT_EQ(report.layout(), narrow);
}

} // namespace

} // namespace shelvix::report
