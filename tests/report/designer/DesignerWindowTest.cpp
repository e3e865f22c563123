#include "report/barcode/Symbology.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/designer/DesignCanvas.h"
#include "report/designer/DesignDocument.h"
#include "report/designer/DesignerPreferences.h"
#include "report/designer/LivePreview.h"
#include "report/designer/ReportDesigner.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "report/preview/Report.h"
#include "support/LabelRows.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// A designer on the built-in layout saved as a template file, over three label rows.
class DesignerWindow : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        templateFile = dir.filePath("Label.rtm");
        TemplateWriter::write(BuiltInLabelLayout::create(), templateFile);
        source = test::LabelRows::source(test::LabelRows::numbered(3));
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
        report.setDataPipeline(&pipeline);
        report.setTemplateFileName(templateFile);
        report.loadFromFile();
        designer = std::make_unique<ReportDesigner>(report, ui.messages, nullptr,
                                                    dir.filePath("config/designer.ini"));
    }

    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&designer->canvas(), &press);
    }

    void mouse(QEvent::Type type, const QPointF& at, Qt::KeyboardModifiers modifiers = {})
    {
        const Qt::MouseButtons buttons =
            type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent event(type, at, designer->canvas().mapToGlobal(at), Qt::LeftButton, buttons,
                          modifiers);
        QCoreApplication::sendEvent(&designer->canvas(), &event);
    }

    // The widget point at an element's centre (some elements of the label overlap at an edge).
    QPointF inside(const char* name)
    {
        const ReportElement* e = designer->document().element(QString::fromLatin1(name));
        return designer->canvas().toWidget(e->left + e->width / 2, e->top + e->height / 2);
    }

    const ReportElement& element(const char* name)
    {
        return *designer->document().element(QString::fromLatin1(name));
    }

    QTemporaryDir dir;
    QString templateFile;
    std::unique_ptr<MemoryDataSource> source;
    DBPipeline pipeline;
    test::ScriptedUi ui;
    Report report{ui.services};
    std::unique_ptr<ReportDesigner> designer;
};

TEST_F(DesignerWindow, OpensMaximisedWithTheCaptionAndShowsTheLabelList)
{
    EXPECT_TRUE(designer->windowTitle().startsWith(ReportDesigner::Caption));
    EXPECT_TRUE(designer->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(designer->isWindowModified());
    designer->show();
    designer->livePreview().refresh();
    EXPECT_EQ(designer->livePreview().labelCount(), 3);
    EXPECT_EQ(designer->document().layout(), report.layout());
}

TEST_F(DesignerWindow, ShowsThroughTheModalRunner)
{
    ui.modals.onNext([](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
    EXPECT_EQ(ui.modals.exec(*designer), QDialog::Accepted);
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>{"ReportDesigner"});
    EXPECT_TRUE(ui.messages.shown().empty()); // nothing changed, nothing asked
}

// A layout edited through the designer's commands is saved to the template file and reads back
// the same; the report carries the saved layout.
TEST_F(DesignerWindow, SavesEditsThatReadBackTheSame)
{
    DesignDocument& doc = designer->document();
    doc.addElement(ElementKind::Box, 1000, 1000);
    doc.addElement(ElementKind::Line, 1000, 35000);
    doc.setSelection({"ppDBText9"});
    doc.editSelection("Font", [](ReportElement& e) {
        e.font = {"DejaVu Sans", 36.5, true, true, false};
        e.colour = ColorRef::fixed(0xc00000);
        e.alignment = TextAlignment::Center;
        e.transparent = false;
    });
    doc.setSelection({"ppDBBarCode1"});
    doc.editSelection("Barcode", [](ReportElement& e) {
        e.barcode.barWidth = 250;
        e.barcode.humanReadable = false;
        e.fieldName = "BARCODE";
    });
    doc.setSelection({"ppLabel3"});
    doc.copySelection();
    doc.paste(2000);
    PageDesign page = doc.pageDesign();
    page.page.marginTop = 10000;
    page.columns.count = 2;
    page.columns.positions = {6350, 100000};
    doc.setPageDesign(page);
    ASSERT_TRUE(designer->isWindowModified());

    ASSERT_TRUE(designer->save());
    EXPECT_FALSE(designer->isWindowModified());
    EXPECT_EQ(TemplateReader::read(templateFile), doc.layout());
    EXPECT_EQ(report.layout(), doc.layout());

    Report reloaded(ui.services);
    reloaded.setTemplateFileName(templateFile);
    reloaded.loadFromFile();
    EXPECT_EQ(reloaded.layout().band(BandKind::Detail).elements.size(), 14);
}

TEST_F(DesignerWindow, SaveAsWritesTheNewFileAndKeepsItsName)
{
    QString other = dir.filePath("Copy.rtm");
    designer->chooseFileName = [&](const QString& current) {
        EXPECT_EQ(current, templateFile);
        return other;
    };
    designer->document().addElement(ElementKind::Caption, 0, 0);
    ASSERT_TRUE(designer->saveAs());
    EXPECT_EQ(report.templateFileName(), other);
    EXPECT_EQ(TemplateReader::read(other), designer->document().layout());
    EXPECT_EQ(TemplateReader::read(templateFile), BuiltInLabelLayout::create());
    EXPECT_TRUE(designer->windowTitle().contains("Copy.rtm"));
}

TEST_F(DesignerWindow, ArrowKeysMoveResizeAndFineStep)
{
    designer->document().setSelection({"ppDBText3"}); // left 3.175, top 4.763
    key(Qt::Key_Right);
    EXPECT_EQ(element("ppDBText3").left, 4000);
    key(Qt::Key_Down);
    EXPECT_EQ(element("ppDBText3").top, 5000);
    key(Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(element("ppDBText3").left, 3900);
    key(Qt::Key_Right, Qt::ShiftModifier); // right edge 47.292 -> 48
    EXPECT_EQ(element("ppDBText3").left + element("ppDBText3").width, 48000);
    designer->canvas().setSnapToGrid(false);
    key(Qt::Key_Up);
    EXPECT_EQ(element("ppDBText3").top, 4000);
    EXPECT_EQ(designer->document().undoStack().count(), 5);
}

// A mouse drag snaps the pressed element to the grid, moves the whole selection and is one undo
// step however many moves it took.
TEST_F(DesignerWindow, MouseDragIsOneSnappedStep)
{
    DesignCanvas& canvas = designer->canvas();
    canvas.setZoomPercent(400);
    mouse(QEvent::MouseButtonPress, inside("ppLabel2"));
    mouse(QEvent::MouseButtonRelease, inside("ppLabel2"));
    mouse(QEvent::MouseButtonPress, inside("ppLabel4"), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, inside("ppLabel4"), Qt::ShiftModifier);
    EXPECT_EQ(designer->document().selection(), (QStringList{"ppLabel2", "ppLabel4"}));

    const QPointF start = inside("ppLabel2");
    const double perMillimetre = canvas.toWidget(1000, 0).x() - canvas.toWidget(0, 0).x();
    mouse(QEvent::MouseButtonPress, start);
    for (int step = 1; step <= 8; ++step)
        mouse(QEvent::MouseMove, start + QPointF(step * perMillimetre * 0.6, 0));
    mouse(QEvent::MouseButtonRelease, start + QPointF(4.8 * perMillimetre, 0));
    // 2.646 + 4.8 = 7.446, snapped to 7, and its top to the nearest line, 31; the other keeps
    // its distance.
    EXPECT_EQ(element("ppLabel2").left, 7000);
    EXPECT_EQ(element("ppLabel2").top, 31000);
    EXPECT_EQ(element("ppLabel4").left, 7000);
    EXPECT_EQ(element("ppLabel4").top, 27781 + 44);
    EXPECT_EQ(designer->document().undoStack().count(), 1);
    designer->document().undoStack().undo();
    EXPECT_EQ(element("ppLabel2").left, 2646);
    EXPECT_EQ(element("ppLabel4").left, 2646);
}

TEST_F(DesignerWindow, DragStopsAtTheLabelsEdge)
{
    DesignCanvas& canvas = designer->canvas();
    const QPointF start = inside("ppDBText3");
    mouse(QEvent::MouseButtonPress, start);
    mouse(QEvent::MouseMove, start - QPointF(400, 400));
    mouse(QEvent::MouseButtonRelease, start - QPointF(400, 400));
    EXPECT_EQ(element("ppDBText3").left, 0);
    EXPECT_EQ(element("ppDBText3").top, 0);
    EXPECT_GT(canvas.zoomPercent(), 0);
}

// A layout that the template reader would refuse is not written: the file on disk stays one
// that loads.
TEST_F(DesignerWindow, RefusesToSaveALayoutThatWouldNotLoad)
{
    const QByteArray original = test::TestFiles::read(templateFile);
    PageDesign page = designer->document().pageDesign();
    page.bandHeight = 290000; // taller than the printable height of 284.3 mm
    designer->document().setPageDesign(page);
    EXPECT_FALSE(designer->save());
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].icon, platform::MessageService::Icon::Error);
    EXPECT_TRUE(ui.messages.shown()[0].text.startsWith("The label layout cannot be saved: "))
        << ui.messages.shown()[0].text.toStdString();
    EXPECT_EQ(test::TestFiles::read(templateFile), original);
    EXPECT_TRUE(designer->isWindowModified());
}

TEST_F(DesignerWindow, OpensAtFitAndFitsAgainWhenTheWindowGrows)
{
    auto* zoom = designer->findChild<QComboBox*>("zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->currentData().toInt(), DesignerPreferences::FitZoom);
    designer->setWindowState(Qt::WindowNoState);
    designer->resize(600, 400);
    designer->show();
    QCoreApplication::processEvents();
    const double small = designer->canvas().zoomPercent();
    // Maximised on a large screen, the label fills its room again.
    designer->resize(1280, 1024);
    QCoreApplication::processEvents();
    EXPECT_GT(designer->canvas().zoomPercent(), small * 1.5);
    const QSize room = designer->findChild<QScrollArea*>()->viewport()->size();
    const QSize canvas = designer->canvas().size();
    EXPECT_TRUE(canvas.width() > room.width() * 0.9 || canvas.height() > room.height() * 0.9)
        << canvas.width() << "x" << canvas.height() << " in " << room.width() << "x"
        << room.height();
}

TEST_F(DesignerWindow, FieldNamesReadFromTheirStartInNarrowBoxes)
{
    // The 40 pt price in its right-aligned box: the name is cut at its end, never its start.
    const QString price = designer->canvas().shownFieldName(element("ppDBText9"));
    EXPECT_TRUE(price.startsWith(QStringLiteral("PRI"))) << price.toStdString();
    EXPECT_TRUE(price == QStringLiteral("PRICE_DOLLOR") || price.endsWith(QChar(0x2026)))
        << price.toStdString();
    // A name that fits shows whole.
    EXPECT_EQ(designer->canvas().shownFieldName(element("ppDBText2")), QStringLiteral("NAME"));
}

// The symbology box offers every symbology; the canvas draws each with its sample code, and when
// the first label's data cannot be encoded the panel says why.
TEST_F(DesignerWindow, BarcodeSymbologiesAndRefusedDataShowInThePanel)
{
    designer->document().setSelection({"ppDBBarCode1"});
    auto* symbology = designer->findChild<QComboBox*>("symbology");
    auto* problem = designer->findChild<QLabel*>("barcodeProblem");
    ASSERT_NE(symbology, nullptr);
    ASSERT_NE(problem, nullptr);
    QStringList offered;
    for (int i = 0; i < symbology->count(); ++i)
        offered << symbology->itemText(i);
    EXPECT_EQ(offered, Symbology::names());
    EXPECT_EQ(symbology->currentText(), QStringLiteral("EAN-13"));
    EXPECT_TRUE(problem->isHidden());

    for (const QString& name : Symbology::names()) {
        SCOPED_TRACE(name.toStdString());
        symbology->setCurrentText(name);
        emit symbology->activated(symbology->currentIndex());
        EXPECT_EQ(element("ppDBBarCode1").barcode.symbology, name);
        int bars = 0;
        for (const DrawObject& o : designer->canvas().page().objects)
            bars += o.kind == DrawObject::Kind::Fill && o.element == 2;
        EXPECT_GT(bars, 10);
        // The label list's scan codes are 13 digits: too long for EAN-8, UPC-A and UPC-E, odd
        // for Interleaved 2 of 5, and without the application identifiers GS1-128 needs.
        const bool refused = name == QLatin1String("EAN-8") || name == QLatin1String("UPC-A") ||
                             name == QLatin1String("UPC-E") ||
                             name == QLatin1String("Interleaved 2 of 5") ||
                             name == QLatin1String("GS1-128");
        EXPECT_EQ(problem->isHidden(), !refused) << problem->text().toStdString();
    }
    symbology->setCurrentText(QStringLiteral("EAN-8"));
    emit symbology->activated(symbology->currentIndex());
    EXPECT_TRUE(problem->text().contains(QStringLiteral("EAN-8 needs 7 or 8 digits")))
        << problem->text().toStdString();
    designer->document().undoStack().undo();
    EXPECT_EQ(symbology->currentText(), QStringLiteral("PDF417")); // one step back
    EXPECT_TRUE(problem->isHidden());
}

TEST_F(DesignerWindow, CtrlWheelZoomsAndLeavesFit)
{
    designer->setZoom(100);
    const QPointF at(50, 50);
    QWheelEvent wheel(at, designer->canvas().mapToGlobal(at), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&designer->canvas(), &wheel);
    EXPECT_EQ(designer->canvas().zoomPercent(), 125);
    auto* zoom = designer->findChild<QComboBox*>("zoom");
    ASSERT_NE(zoom, nullptr);
    EXPECT_EQ(zoom->currentData().toInt(), 125);
}

TEST_F(DesignerWindow, PageSetupSpreadsNewColumnsAsOneStep)
{
    auto* columns = designer->findChild<QSpinBox*>("columns");
    auto* width = designer->findChild<QDoubleSpinBox*>("paperWidth");
    ASSERT_TRUE(columns && width);
    columns->setValue(2);
    const PageDesign page = designer->document().pageDesign();
    EXPECT_EQ(page.columns.count, 2);
    // 197.3 mm between the margins: 65.766 mm labels at the left margin and at the right one.
    EXPECT_EQ(page.columns.positions, (QList<Micrometres>{6350, 137884}));
    EXPECT_EQ(designer->document().undoStack().count(), 1);

    width->setValue(100);
    emit width->editingFinished();
    EXPECT_EQ(designer->document().layout().page.paperName, "Custom");
    EXPECT_EQ(designer->document().layout().page.paperWidth, 100000);
    designer->document().undoStack().undo();
    designer->document().undoStack().undo();
    EXPECT_EQ(designer->document().layout(), report.layout());
}

TEST_F(DesignerWindow, RubberBandSelectsWhatItTouches)
{
    DesignCanvas& canvas = designer->canvas();
    // Around the bottom-left corner: NL, ML and their values.
    mouse(QEvent::MouseButtonPress, canvas.toWidget(1000, 27000));
    mouse(QEvent::MouseMove, canvas.toWidget(9000, 36000));
    mouse(QEvent::MouseButtonRelease, canvas.toWidget(9000, 36000));
    QStringList selected = designer->document().selection();
    selected.sort();
    EXPECT_EQ(selected, (QStringList{"ppDBText5", "ppDBText6", "ppLabel2", "ppLabel4"}));
    mouse(QEvent::MouseButtonPress, canvas.toWidget(500, 500));
    mouse(QEvent::MouseButtonRelease, canvas.toWidget(500, 500));
    EXPECT_TRUE(designer->document().selection().isEmpty());
}

struct CloseCase
{
    const char* name;
    platform::MessageService::Answer answer;
    bool closes;
    bool fileChanged;
};

class UnsavedChanges : public DesignerWindow, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(UnsavedChanges, AreAskedAboutOnClose)
{
    const CloseCase& c = GetParam();
    const QByteArray original = test::TestFiles::read(templateFile);
    designer->show();
    designer->document().addElement(ElementKind::Caption, 0, 0);
    ui.messages.queueAnswer(c.answer);
    designer->reject();

    ASSERT_EQ(ui.messages.shown().size(), 1u);
    const platform::MessageService::Message& asked = ui.messages.shown().front();
    EXPECT_EQ(asked.buttons, platform::MessageService::Buttons::YesNoCancel);
    EXPECT_EQ(asked.text, "Save changes to Label.rtm?");
    EXPECT_EQ(asked.title, ReportDesigner::Caption);
    EXPECT_EQ(designer->isVisible(), !c.closes);
    EXPECT_EQ(test::TestFiles::read(templateFile) != original, c.fileChanged);
    EXPECT_EQ(report.layout().band(BandKind::Detail).elements.size(), c.fileChanged ? 12 : 11);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, UnsavedChanges,
    ::testing::Values(CloseCase{"Yes", platform::MessageService::Answer::Yes, true, true},
                      CloseCase{"No", platform::MessageService::Answer::No, true, false},
                      CloseCase{"Cancel", platform::MessageService::Answer::Cancel, false, false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DesignerWindow, FailedSaveOnCloseKeepsTheWindowOpen)
{
    report.setTemplateFileName(dir.filePath("missing/folder/Label.rtm"));
    designer->show();
    designer->document().addElement(ElementKind::Box, 0, 0);
    ui.messages.queueAnswer(platform::MessageService::Answer::Yes);
    designer->reject();
    ASSERT_EQ(ui.messages.shown().size(), 2u);
    EXPECT_EQ(ui.messages.shown()[1].icon, platform::MessageService::Icon::Error);
    EXPECT_TRUE(ui.messages.shown()[1].text.startsWith("Unable to write to"));
    EXPECT_TRUE(designer->isVisible());
    EXPECT_TRUE(designer->isWindowModified());
}

TEST_F(DesignerWindow, ClosingUnchangedAsksNothingAndKeepsPreferences)
{
    designer->setZoom(DesignerPreferences::FitZoom);
    designer->canvas().setSnapToGrid(false);
    designer->canvas().setGridSize(500);
    designer->show();
    designer->reject();
    EXPECT_TRUE(ui.messages.shown().empty());
    EXPECT_FALSE(designer->isVisible());

    const DesignerPreferences kept = DesignerPreferences::load(dir.filePath("config/designer.ini"));
    EXPECT_EQ(kept.zoomPercent, DesignerPreferences::FitZoom);
    EXPECT_FALSE(kept.snapToGrid);
    EXPECT_EQ(kept.gridSize, 500);
    EXPECT_FALSE(kept.geometry.isEmpty());

    ReportDesigner again(report, ui.messages, nullptr, dir.filePath("config/designer.ini"));
    EXPECT_FALSE(again.canvas().snapToGrid());
    EXPECT_EQ(again.canvas().gridSize(), 500);
}

} // namespace

} // namespace shelvix::report
