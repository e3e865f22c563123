/*
 * Drives the label print path from the main window. Its print button opens the label print dialog,
 * whose buttons lead on to a preview, a print dialog or the report designer. Each of these is
 * shown modally and answered by a scripted handler queued with ui.modals.onNext before the click.
 * The fixture writes a program folder with the default templates, a numbered copy of the format 2
 * template listed in Report.ini, and a label table of 25 rows. Each test queues one handler per
 * dialog it expects, in the order they open.
 */
#include "CaptionFit.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "platform/ini/IniFile.h"
#include "printing/dlg_LabelDoc.h"
#include "report/builtin/DefaultTemplates.h"
#include "report/devices/ExportFormat.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/Report.h"
#include "shell/dlg_SplashScreen.h"
#include "shell/frm_MainMenu.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"
#include "tool/DemoFolder.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

namespace shelvix {

namespace {

// A program folder whose label list holds 22 labels of store 0001 in format 2 (and some of other
// slices), with the default templates and one numbered template of format 2.
class LabelPrintTest : public ::testing::Test
{
protected:
    LabelPrintTest()
    {
        folder = dir.folder();
        report::DefaultTemplates::write(folder + "Reports/Misc");
        // The copy is the template that Report.ini lists as report 1, named Copy; the handlers
        // pick it at index 1 of the template box.
        QFile::copy(folder + "Reports/Misc/Re-Print Shelf Label 02.rtm",
                    folder + "Reports/Misc/Re-Print Shelf Label 02 1.rtm");
        test::TestFiles::write(folder + "Report.ini",
                               "[Re-Print Shelf Label 02]\nREPORT_COUNT=1\n1=Copy\n");

        QDir().mkpath(folder + "Labels");
        labels::LabelTableLayout::create(folder + "Labels/Shelvix.DB");
        labels::LabelTable writer;
        writer.setDatabaseName(folder + "Labels/");
        writer.open();
        std::vector<std::vector<std::pair<labels::LabelField*, QVariant>>> rows;
        // Row 0 is format 1 and rows 23 and 24 belong to store 0002, so rows 1 to 22 are the 22
        // labels of store 0001 in format 2. For example, row 7 gets scan code 4000000000007 and
        // price 8.5.
        for (int i = 0; i < 25; ++i)
            rows.push_back({{&writer.fieldByName("SCANCODE"),
                             QString("400000000%1").arg(i, 4, 10, QChar('0'))},
                            {&writer.fieldByName("NAME"), QString("Item %1").arg(i)},
                            {&writer.fieldByName("LOCCODE"), i < 23 ? "0001" : "0002"},
                            {&writer.fieldByName("FORMAT"), i == 0 ? "1" : "2"},
                            {&writer.fieldByName("PRICE"), 1.5 + i}});
        writer.appendRows(rows);
    }

    // Works the label print dialog: picks the numbered template and clicks a button.
    void clickInLabelDialog(QPushButton* TdlgLabelDoc::*button)
    {
        // Checks that the dialog was opened for the format 2 document, picks the numbered template
        // and clicks the given member button. The dialog's result becomes the modal's outcome.
        ui.modals.onNext([button](QDialog& shown) {
            auto& dialog = dynamic_cast<TdlgLabelDoc&>(shown);
            EXPECT_EQ(dialog.DocumentName, "Re-Print Shelf Label 02");
            dialog.CBoxReport->setCurrentIndex(1);
            QTest::mouseClick(dialog.*button, Qt::LeftButton);
            return dialog.result();
        });
    }

    // DEFAULT_LABEL=1 is a position in the format list, so the second named format, 02, is the one
    // in force.
    test::ProgramFolder dir{
        {.labelFormats = "01=Shelf\r\n02=Promotion\r\n", .generalExtra = "DEFAULT_LABEL=1\r\n"}};
    QString folder;
    test::ScriptedUi ui;
};

TEST_F(LabelPrintTest, PreviewShowsTheFilteredLabelsThreeAcrossSevenDown)
{
    TfrmMainMenu window(ui.services, dir.path());
    int pages = 0;
    bool maximised = false;
    clickInLabelDialog(&TdlgLabelDoc::BitBtn1);
    ui.modals.onNext([&](QDialog& shown) {
        auto& preview = dynamic_cast<report::PreviewDialog&>(shown);
        pages = preview.pageCount();
        maximised = preview.windowState().testFlag(Qt::WindowMaximized);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);

    EXPECT_EQ(ui.modals.shown(), std::vector<QString>({"dlgLabelDoc", "PreviewForm"}));
    // Twenty-one labels fill the first page, three across and seven down.
    EXPECT_EQ(pages, 2) << "22 labels: 21 on the first page, one on the second";
    EXPECT_TRUE(maximised);
    EXPECT_TRUE(ui.messages.shown().empty());
    // The shared dlgLabelDoc pointer is null again once the flow returns to the main window.
    EXPECT_EQ(dlgLabelDoc, nullptr);
}

TEST_F(LabelPrintTest, PrintToAFileWritesAPdfThatAnotherReaderReads)
{
    TfrmMainMenu window(ui.services, dir.path());
    const QString pdf = folder + "labels.pdf";
    clickInLabelDialog(&TdlgLabelDoc::BitBtn3);
    ui.modals.onNext([&](QDialog& shown) {
        auto& print = dynamic_cast<report::PrintDialog&>(shown);
        print.setPrintToFile(report::ExportFormat::Pdf, pdf);
        return int(QDialog::Accepted);
    });
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>({"dlgLabelDoc", "PrintDialog"}));
    EXPECT_TRUE(ui.messages.shown().empty());

    // pdfinfo is a reader separate from the program, so its Pages line shows that the file can be
    // parsed by something else.
    QProcess pdfinfo;
    pdfinfo.start("pdfinfo", {pdf});
    // waitForFinished also returns false when pdfinfo cannot be started, so a machine without it
    // fails here.
    ASSERT_TRUE(pdfinfo.waitForFinished(30000));
    const QByteArray info = pdfinfo.readAllStandardOutput();
    EXPECT_EQ(pdfinfo.exitCode(), 0) << pdfinfo.readAllStandardError().constData();
    EXPECT_TRUE(info.contains("Pages:           2")) << info.constData();
}

TEST_F(LabelPrintTest, WithReportDesignerTickedPreviewAndPrintOpenTheDesigner)
{
    TfrmMainMenu window(ui.services, dir.path());
    // Runs the same flow for preview and for print with the designer box ticked; both times the
    // designer opens in place of the preview or print dialog.
    for (QPushButton* TdlgLabelDoc::*button : {&TdlgLabelDoc::BitBtn1, &TdlgLabelDoc::BitBtn3}) {
        ui.modals.onNext([button](QDialog& shown) {
            auto& dialog = dynamic_cast<TdlgLabelDoc&>(shown);
            dialog.CBoxReport->setCurrentIndex(1);
            dialog.cbDesign->setChecked(true);
            QTest::mouseClick(dialog.*button, Qt::LeftButton);
            return dialog.result();
        });
        QString designedFile;
        ui.modals.onNext([&](QDialog& shown) {
            EXPECT_EQ(shown.objectName(), "ReportDesigner");
            // The template file is read from the label dialog's report while the designer is still
            // open, before the dialog is freed.
            designedFile = dlgLabelDoc->ppReport->templateFileName();
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
        EXPECT_EQ(designedFile, folder + "Reports/Misc/Re-Print Shelf Label 02 1.rtm");
    }
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>({"dlgLabelDoc", "ReportDesigner",
                                                       "dlgLabelDoc", "ReportDesigner"}));
    EXPECT_TRUE(ui.messages.shown().empty());
}

// Print and Export from the preview's own toolbar that fail show the standard error box, close
// the preview and the label print dialog, and leave the label list as it was.
TEST_F(LabelPrintTest, AFailedPrintOrExportFromThePreviewShowsTheErrorBoxAndGoesOn)
{
    struct Case
    {
        const char* name;
        const char* tool;
        std::function<void(report::PrintDialog&)> choose;
        const char* says;
    };
    const QString missingFolder = folder + "no such folder/labels.pdf";
    // Each case names the preview tool to press, how to fill the print dialog, and the text the
    // error box must hold. The last case has an empty text, which every message contains, so for
    // it only the single error box and its icon are checked.
    const std::vector<Case> cases = {
        {"a folder that does not exist", "export",
         [&](report::PrintDialog& d) {
             d.setPrintToFile(report::ExportFormat::Pdf, missingFolder);
         },
         "no such folder"},
        {"an empty file name", "export",
         [](report::PrintDialog& d) { d.setPrintToFile(report::ExportFormat::Pdf, QString()); },
         "No file name given"},
        {"a printer queue that refuses the job", "print",
         [](report::PrintDialog& d) {
             auto* printer = d.findChild<QComboBox*>("printer");
             printer->addItem("no-such-queue");
             printer->setCurrentText("no-such-queue");
         },
         "Unable to print to no-such-queue"},
        {"no printer at all", "print",
         [](report::PrintDialog& d) { d.findChild<QComboBox*>("printer")->clear(); }, ""},
    };
    TfrmMainMenu window(ui.services, dir.path());
    // The row count before any case, used to show that every failure leaves the table as it was.
    const int rows = window.tblLabel->recordCount();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Dialogs shown by earlier cases are skipped by comparing only what comes after this
        // count.
        const std::size_t shownBefore = ui.modals.shown().size();
        ui.messages.clear();
        clickInLabelDialog(&TdlgLabelDoc::BitBtn1);
        bool previewClosedByTheFailure = false;
        ui.modals.onNext([&](QDialog& shown) {
            auto& preview = dynamic_cast<report::PreviewDialog&>(shown);
            auto* tool = preview.findChild<QToolButton*>(c.tool);
            tool->click();
            // The result is read right after the tool's click returns, so Rejected here means the
            // failure itself closed the preview.
            previewClosedByTheFailure = preview.result() == QDialog::Rejected;
            return preview.result();
        });
        ui.modals.onNext([&](QDialog& shown) {
            c.choose(dynamic_cast<report::PrintDialog&>(shown));
            return int(QDialog::Accepted);
        });
        QTest::mouseClick(window.BitBtn2, Qt::LeftButton);

        EXPECT_EQ(std::vector<QString>(ui.modals.shown().begin() + long(shownBefore),
                                       ui.modals.shown().end()),
                  std::vector<QString>({"dlgLabelDoc", "PreviewForm", "PrintDialog"}));
        ASSERT_EQ(ui.messages.shown().size(), 1u);
        const auto& box = ui.messages.shown().front();
        EXPECT_EQ(box.icon, platform::MessageService::Icon::Error);
        EXPECT_TRUE(box.text.contains(QString::fromUtf8(c.says))) << box.text.toStdString();
        EXPECT_TRUE(previewClosedByTheFailure);
        EXPECT_EQ(dlgLabelDoc, nullptr) << "back in the main window";
        EXPECT_EQ(window.tblLabel->recordCount(), rows);
    }
    // The failed export created no file and no folder.
    EXPECT_FALSE(QFile::exists(missingFolder));
}

// Every caption of every window shows whole, in each font the program ships with.
TEST_F(LabelPrintTest, EveryCaptionShowsWholeInTheShippedFonts)
{
    for (const QString family : {"Liberation Sans", "DejaVu Sans"}) {
        QStringList cut;
        const auto walk = [&](QWidget& window) {
            useFontFamily(window, family);
            window.show();
            QApplication::processEvents();
            for (const QString& caption : cutCaptions(window))
                cut << window.objectName() + ": " + caption;
        };
        // The splash screen and the main window are measured as well as the dialogs.
        TdlgSplashScreen splash;
        walk(splash);
        TfrmMainMenu window(ui.services, dir.path());
        walk(window);
        // The label print dialog, then each window it opens: preview, print dialog, designer.
        for (const bool design : {false, true})
            for (QPushButton* TdlgLabelDoc::*button :
                 {&TdlgLabelDoc::BitBtn1, &TdlgLabelDoc::BitBtn3}) {
                // With the designer ticked only the preview button is tried, giving three flows of
                // two windows each per font family.
                if (design && button == &TdlgLabelDoc::BitBtn3)
                    continue;
                ui.modals.onNext([&, button, design](QDialog& shown) {
                    auto& dialog = dynamic_cast<TdlgLabelDoc&>(shown);
                    walk(dialog);
                    dialog.cbDesign->setChecked(design);
                    QTest::mouseClick(dialog.*button, Qt::LeftButton);
                    return dialog.result();
                });
                // Measures whichever window the button led to (preview, print dialog or designer)
                // and rejects it to get back.
                ui.modals.onNext([&](QDialog& shown) {
                    walk(shown);
                    return int(QDialog::Rejected);
                });
                QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
            }
        // Three flows of two dialogs give 6 per family. ui.modals keeps its record across
        // families, so the count reaches 12 after the second.
        EXPECT_EQ(ui.modals.shown().size(), 6u * (family == "Liberation Sans" ? 1 : 2));
        EXPECT_TRUE(cut.isEmpty()) << family.toStdString() << ":\n" << cut.join('\n').toStdString();
    }
}

} // namespace

} // namespace shelvix
