#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateWriter.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/Report.h"
#include "support/ExternalTool.h"
#include "support/LabelRows.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QToolButton>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

int pdfPages(const QString& pdf)
{
    bool ok = false;
    const QString info = test::ExternalTool::run(QStringLiteral("pdfinfo"), {pdf}, &ok);
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("Pages:\\s+(\\d+)")).match(info);
    return ok && m.hasMatch() ? m.captured(1).toInt() : -1;
}

void click(QDialog& dialog, const char* button)
{
    auto* b = dialog.findChild<QToolButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    b->click();
}

class ReportRun : public ::testing::Test
{
protected:
    void SetUp() override
    {
        source = test::LabelRows::source(test::LabelRows::numbered(22));
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
        report.setLayout(BuiltInLabelLayout::create());
        report.setDataPipeline(&pipeline);
    }

    test::ScriptedUi ui;
    Report report{ui.modals};
    std::unique_ptr<MemoryDataSource> source;
    DBPipeline pipeline;
    QTemporaryDir dir;
};

TEST_F(ReportRun, PreviewIsCreatedThenShownModallyAtOneHundredPercent)
{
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
        click(preview, "nextPage");
        EXPECT_EQ(preview.currentPage(), 2);
        click(preview, "wholePage");
        EXPECT_EQ(preview.zoomMode(), PreviewDialog::ZoomMode::WholePage);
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

TEST_F(ReportRun, PreviewOfALongJobLaysOutOnlyThePagesShown)
{
    qint64 rowsMade = 0;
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
    ui.modals.onNext([&](QDialog& dialog) {
        dynamic_cast<PrintDialog&>(dialog).setPrintToFile(ExportFormat::Pdf, other);
        return QDialog::Rejected;
    });
    report.print();
    EXPECT_FALSE(QFile::exists(other));
}

TEST_F(ReportRun, PrintDialogOffersEveryDeviceAndBrowsePicksTheFileAndItsDevice)
{
    const QString chosen = dir.filePath(QStringLiteral("chosen.wk1"));
    report.setAllowPrintToFile(true);
    ui.modals.onNext([&](QDialog& dialog) {
        auto* format = dialog.findChild<QComboBox*>(QStringLiteral("fileFormat"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileName"));
        EXPECT_EQ(format->count(), ExportFormats::all().size());
        for (ExportFormat f : ExportFormats::all())
            EXPECT_NE(format->findText(QStringLiteral("(*.%1)").arg(ExportFormats::extension(f)),
                                       Qt::MatchEndsWith),
                      -1)
                << ExportFormats::extension(f).toStdString();
        dialog.findChild<QCheckBox*>(QStringLiteral("printToFile"))->setChecked(true);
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
        fileName->setText(chosen);
        emit fileName->editingFinished();
        return QDialog::Accepted;
    });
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

TEST_F(ReportRun, PrintingFromThePreviewLeavesItsPagesRight)
{
    const QString png = dir.filePath(QStringLiteral("exported.png"));
    ui.modals.onNext([&](QDialog& dialog) {
        auto& preview = dynamic_cast<PreviewDialog&>(dialog);
        click(preview, "export");
        click(preview, "nextPage");
        EXPECT_EQ(preview.currentPage(), 2);
        // Page 2 still shows label 22 alone: its top-left label area is drawn, the second
        // column is blank.
        const QImage page = preview.pageImage();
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
    EXPECT_TRUE(QFile::exists(dir.filePath(QStringLiteral("exported-2.png"))));
}

TEST_F(ReportRun, FileDeviceWritesTheTextFileName)
{
    const QString xlsx = dir.filePath(QStringLiteral("labels.xlsx"));
    report.setDeviceType(Report::FileDevice);
    report.setTextFileName(xlsx);
    report.print();
    EXPECT_TRUE(QFile::exists(xlsx));
    EXPECT_TRUE(ui.modals.shown().empty());
}

TEST_F(ReportRun, LoadingATemplateReplacesTheLayoutOnlyOnSuccess)
{
    ReportLayout narrow = BuiltInLabelLayout::create();
    narrow.columns.count = 1;
    narrow.columns.positions = {10000};
    const QString good = dir.filePath(QStringLiteral("good.rtm"));
    TemplateWriter::write(narrow, good);
    const QString bad = dir.filePath(QStringLiteral("bad.rtm"));
    test::TestFiles::write(bad, QByteArray("SHELVIX-REPORT-TEMPLATE 1\ncolumns many\n"));
    const QString missing = dir.filePath(QStringLiteral("missing.rtm"));

    const ReportLayout before = report.layout();
    report.setTemplateFileName(missing);
    try {
        report.loadFromFile();
        FAIL() << "no error";
    } catch (const platform::FileNotFoundError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("File not found: ") + missing);
    }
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
