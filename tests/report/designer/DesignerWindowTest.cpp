/*
 * Drives the whole designer window over a built-in label template that each test first writes to a
 * temporary file. The fixture sends key and mouse events straight to the canvas. Some tests
 * trigger the window's actions and emit the panel widgets' signals, while others call document
 * commands directly. Each test then checks the document, its undo stack, the saved file or the
 * messages that the scripted UI recorded. Tests cover the property panel, page setup, label
 * sheets, rotation, zoom, saving and closing with unsaved changes, and the preferences kept
 * between sessions.
 */
#include "report/barcode/Symbology.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/designer/DesignCanvas.h"
#include "report/designer/DesignDocument.h"
#include "report/designer/DesignerPreferences.h"
#include "report/designer/LivePreview.h"
#include "report/designer/PageSetupPanel.h"
#include "report/designer/PropertyPanel.h"
#include "report/designer/ReportDesigner.h"
#include "report/io/LabelSheetReader.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "report/preview/Report.h"
#include "support/LabelRows.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QImage>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPageSize>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// A designer on the built-in layout saved as a template file, over three label rows.
class DesignerWindow : public ::testing::Test
{
protected:
    // The built-in layout is written and then loaded back, so every test starts from a template
    // file on disk whose layout equals the built-in one.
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

    // Key events go to the canvas, which handles the arrow keys for the selection.
    void key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QKeyEvent press(QEvent::KeyPress, key, modifiers);
        QCoreApplication::sendEvent(&designer->canvas(), &press);
    }

    // On release, Qt reports the left button as the one that changed and no button as still held.
    // On press and move, the left button is held.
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

    // Dereferences without a check, so the named element must exist in the document.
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
    // The live preview shows one label for each of the three data rows.
    EXPECT_EQ(designer->livePreview().labelCount(), 3);
    EXPECT_EQ(designer->document().layout(), report.layout());
}

TEST_F(DesignerWindow, ShowsThroughTheModalRunner)
{
    // The scripted runner accepts the next dialog it is asked to show, and records the dialog's
    // object name.
    ui.modals.onNext([](QDialog& dialog) {
        dialog.accept();
        return dialog.result();
    });
    EXPECT_EQ(ui.modals.exec(*designer), QDialog::Accepted);
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>{"ReportDesigner"});
    EXPECT_TRUE(ui.messages.shown().empty()); // nothing changed, nothing asked
}

// Each element kind is added from the palette, edited in the property panel (one undo step per
// change), saved, and read back the same.
TEST_F(DesignerWindow, CreatesEditsUndoesAndSavesEveryElementKind)
{
    DesignDocument& doc = designer->document();
    auto* panel = designer->findChild<PropertyPanel*>(QStringLiteral("propertyPanel"));
    ASSERT_NE(panel, nullptr);
    // An added element becomes the selection, so its first selected element is the new one.
    auto add = [&](const char* action) {
        auto* a = designer->findChild<QAction*>(QString::fromLatin1(action));
        EXPECT_NE(a, nullptr) << action;
        if (a)
            a->trigger();
        return doc.selectedElements().value(0).name;
    };
    // Only a user's choice emits activated, so it is emitted here by hand after setting the index,
    // as the panel would receive it.
    auto choose = [&](const char* box, int index) {
        auto* combo = panel->findChild<QComboBox*>(QString::fromLatin1(box));
        ASSERT_NE(combo, nullptr) << box;
        ASSERT_TRUE(combo->isVisibleTo(panel)) << box;
        combo->setCurrentIndex(index);
        emit combo->activated(index);
    };
    auto tick = [&](const char* box) {
        auto* check = panel->findChild<QCheckBox*>(QString::fromLatin1(box));
        ASSERT_NE(check, nullptr) << box;
        check->click();
    };
    const ReportLayout before = doc.layout();
    const int steps = doc.undoStack().index();

    const QString picture = add("addPicture");
    EXPECT_EQ(picture, QStringLiteral("ppImage1"));
    QString logo = dir.filePath("logo.png");
    QImage image(30, 10, QImage::Format_RGB32);
    image.fill(Qt::red);
    ASSERT_TRUE(image.save(logo));
    // Replaces the file dialog, so the browse button picks the picture just written.
    panel->choosePictureFile = [&logo] { return logo; };
    panel->findChild<QPushButton*>(QStringLiteral("browsePicture"))->click();
    tick("embedPicture");
    choose("pictureFit", 2);

    const QString shape = add("addBox");
    choose("shapeKind", 2);
    choose("fill", 4); // red

    const QString memo = add("addMemo");
    panel->findChild<QPlainTextEdit*>(QStringLiteral("memoText"))->setPlainText("Fresh\nToday");
    panel->findChild<QPushButton*>(QStringLiteral("applyMemo"))->click();
    tick("shrinkToFit");

    const QString check = add("addCheckBox");
    choose("checkStyle", 1);

    const ReportElement& p = *doc.element(picture);
    EXPECT_EQ(p.picture.fileName, logo);
    EXPECT_TRUE(p.picture.embedded);
    EXPECT_EQ(p.picture.data, test::TestFiles::read(logo));
    EXPECT_EQ(p.picture.fit, PictureFit::Centre);
    EXPECT_EQ(doc.element(shape)->shape, ShapeKind::Ellipse);
    EXPECT_FALSE(doc.element(shape)->transparent);
    EXPECT_EQ(doc.element(shape)->background, ColorRef::fixed(0xc00000));
    EXPECT_EQ(doc.element(memo)->caption, QStringLiteral("Fresh\nToday"));
    EXPECT_TRUE(doc.element(memo)->shrinkToFit);
    EXPECT_EQ(doc.element(check)->checkStyle, CheckStyle::Tick);
    // Four additions and eight edits, each its own step.
    EXPECT_EQ(doc.undoStack().index() - steps, 12);

    // The canvas draws the kinds through the page builder: the mark of the sample check box.
    const ReportLayout edited = doc.layout();
    for (int i = 0; i < 12; ++i)
        doc.undoStack().undo();
    EXPECT_EQ(doc.layout(), before);
    for (int i = 0; i < 12; ++i)
        doc.undoStack().redo();
    EXPECT_EQ(doc.layout(), edited);

    ASSERT_TRUE(designer->save());
    // The embedded picture travels in the template: the file may go.
    QFile::remove(logo);
    EXPECT_EQ(TemplateReader::read(templateFile), edited);
}

// A layout edited through the designer's commands is saved to the template file and reads back
// the same; the report carries the saved layout.
TEST_F(DesignerWindow, SavesEditsThatReadBackTheSame)
{
    DesignDocument& doc = designer->document();
    doc.addElement(ElementKind::Shape, 1000, 1000);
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
    // The 11 built-in elements, plus the added shape, the added line and the pasted copy, make 14.
    EXPECT_EQ(reloaded.layout().band(BandKind::Detail).elements.size(), 14);
}

// Every value a template may hold fits the panel's boxes: selecting each element in turn and
// leaving each of its boxes changes nothing, so the saved file is the file that was opened.
TEST_F(DesignerWindow, MovingThroughThePanelKeepsEveryValueATemplateHolds)
{
    ReportLayout layout = BuiltInLabelLayout::create();
    QList<ReportElement>& elements = layout.band(BandKind::Detail).elements;
    // These values lie outside the ranges or the decimal places that the panel's boxes show, and
    // the test needs each one to come through the panel unchanged.
    elements[1].font.pointSize = 300;    // beyond the old panel's 144 pt
    elements[2].barcode.barWidth = 5000; // a 5 mm module, beyond the old 2 mm
    elements[2].barcode.wideToNarrowRatio = 5000000;
    elements[3].font.pointSize = 9.25; // finer than the box's one decimal
    ReportElement memo;
    memo.kind = ElementKind::Memo;
    memo.name = QStringLiteral("ppMemo1");
    memo.caption = QStringLiteral("Fresh\ntoday");
    memo.width = memo.height = 10000;
    memo.shrinkToFit = true;
    memo.minFontSize = 200;
    memo.font.pointSize = 250;
    elements.append(memo);
    ReportElement shape;
    shape.kind = ElementKind::Shape;
    shape.name = QStringLiteral("ppShape1");
    shape.shape = ShapeKind::RoundedRectangle;
    shape.cornerRadius = 150000;
    shape.penWidth = 12000;
    shape.width = shape.height = 10000;
    elements.append(shape);
    ReportElement check;
    check.kind = ElementKind::CheckBox;
    check.name = QStringLiteral("ppCheckBox1");
    check.fieldName = QStringLiteral("PROMO");
    check.width = check.height = 4000;
    elements.append(check);
    TemplateWriter::write(layout, templateFile);
    const QByteArray original = test::TestFiles::read(templateFile);
    report.loadFromFile();
    ASSERT_EQ(report.layout(), layout);
    designer = std::make_unique<ReportDesigner>(report, ui.messages, nullptr,
                                                dir.filePath("config/designer.ini"));
    DesignDocument& doc = designer->document();
    auto* panel = designer->findChild<PropertyPanel*>(QStringLiteral("propertyPanel"));
    ASSERT_NE(panel, nullptr);

    for (const ReportElement& e : elements) {
        SCOPED_TRACE(e.name.toStdString());
        doc.setSelection({e.name});
        int left = 0;
        // Finishing an edit in each visible spin box is the same as tabbing through it without
        // typing. Any clamping or rounding would record a step.
        for (QAbstractSpinBox* box : panel->findChildren<QAbstractSpinBox*>()) {
            if (!box->isVisibleTo(panel))
                continue;
            emit box->editingFinished();
            ++left;
        }
        for (QLineEdit* edit : panel->findChildren<QLineEdit*>())
            if (edit->isVisibleTo(panel) && !qobject_cast<QAbstractSpinBox*>(edit->parent()))
                emit edit->editingFinished();
        EXPECT_GE(left, 4); // at least the position and size
    }
    // No box changed any value, so no step was recorded. Saving must then write the file byte for
    // byte as it was opened.
    EXPECT_EQ(doc.undoStack().count(), 0);
    ASSERT_TRUE(designer->save());
    EXPECT_EQ(test::TestFiles::read(templateFile).toStdString(), original.toStdString());
}

TEST_F(DesignerWindow, SaveAsWritesTheNewFileAndKeepsItsName)
{
    QString other = dir.filePath("Copy.rtm");
    // Replaces the save dialog. It must receive the current template path and answers with the new
    // one.
    designer->chooseFileName = [&](const QString& current) {
        EXPECT_EQ(current, templateFile);
        return other;
    };
    designer->document().addElement(ElementKind::Caption, 0, 0);
    ASSERT_TRUE(designer->saveAs());
    EXPECT_EQ(report.templateFileName(), other);
    EXPECT_EQ(TemplateReader::read(other), designer->document().layout());
    // The original template keeps the built-in layout, and only the new file receives the edit.
    EXPECT_EQ(TemplateReader::read(templateFile), BuiltInLabelLayout::create());
    EXPECT_TRUE(designer->windowTitle().contains("Copy.rtm"));
}

TEST_F(DesignerWindow, ArrowKeysMoveResizeAndFineStep)
{
    // The grid is 1000. Right moves from 3175 to the next line, 4000, and down moves from 4763 to
    // 5000. Ctrl gives a fine step of 100, so left goes to 3900. Shift resizes, so the right edge
    // goes from 47292 to 48000.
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
    // With snap off, up moves a whole grid step from 5000 to 4000 without snapping. Each of the
    // five keys is its own undo step.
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
    // A click selects ppLabel2, and a shift-click adds ppLabel4 to the selection.
    mouse(QEvent::MouseButtonPress, inside("ppLabel2"));
    mouse(QEvent::MouseButtonRelease, inside("ppLabel2"));
    mouse(QEvent::MouseButtonPress, inside("ppLabel4"), Qt::ShiftModifier);
    mouse(QEvent::MouseButtonRelease, inside("ppLabel4"), Qt::ShiftModifier);
    EXPECT_EQ(designer->document().selection(), (QStringList{"ppLabel2", "ppLabel4"}));

    const QPointF start = inside("ppLabel2");
    // Widget pixels per millimetre at 400 % zoom. Eight moves of 0.6 mm each make the 4.8 mm drag.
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
    // ppLabel2's top snaps from 30956 to 31000, a shift of 44, and ppLabel4 moves by the same 44.
    // Both lefts shift by 7000 − 2646 = 4354.
    EXPECT_EQ(element("ppLabel4").top, 27781 + 44);
    EXPECT_EQ(designer->document().undoStack().count(), 1);
    designer->document().undoStack().undo();
    EXPECT_EQ(element("ppLabel2").left, 2646);
    EXPECT_EQ(element("ppLabel4").left, 2646);
}

// Rotate right and left turn the selection as one step each; the panel shows the angle, and the
// outline of the turned element is where it is found and resized.
TEST_F(DesignerWindow, RotatesFindsAndResizesOnTheTurnedOutline)
{
    DesignDocument& doc = designer->document();
    DesignCanvas& canvas = designer->canvas();
    canvas.setZoomPercent(400);
    // Added at 10000, 20000 with a width of 20000 and a height of 4763, the caption's centre is at
    // (20000, 22381).
    const ReportElement added = doc.addElement(ElementKind::Caption, 10000, 20000);
    const QByteArray nameBytes = added.name.toLatin1();
    const char* name = nameBytes.constData();
    ASSERT_EQ(added.width, 20000);
    ASSERT_EQ(added.height, 4763);
    doc.setSelection({added.name});
    const int steps = doc.undoStack().count();

    auto* right = designer->findChild<QAction*>("rotateRight");
    auto* left = designer->findChild<QAction*>("rotateLeft");
    ASSERT_TRUE(right && left);
    EXPECT_EQ(right->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_R));
    EXPECT_EQ(left->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_L));
    // Right, right and then left leave a quarter turn, recorded as three separate steps.
    right->trigger();
    right->trigger();
    left->trigger();
    EXPECT_EQ(element(name).rotation, Rotation::Quarter);
    EXPECT_EQ(doc.undoStack().count(), steps + 3);
    auto* angle = designer->findChild<QComboBox*>("rotation");
    ASSERT_TRUE(angle);
    EXPECT_EQ(angle->currentText(), QStringLiteral("90\u00b0"));

    // Turned upright, the caption covers 4.763 x 20 mm about its centre (20, 22.381): a click
    // above its upright box finds it.
    doc.setSelection({});
    // The upright box starts at top 20000. The turned outline runs from 12381 to 32381, so y 14000
    // lies inside it only.
    const QPointF above = canvas.toWidget(20000, 14000);
    mouse(QEvent::MouseButtonPress, above);
    mouse(QEvent::MouseButtonRelease, above);
    EXPECT_EQ(doc.selection(), QStringList{QString::fromLatin1(name)});

    // The bottom handle of the turned outline lengthens the caption's own width.
    const QPointF bottom = canvas.toWidget(20000, 22381 + 10000);
    const double perMillimetre = canvas.toWidget(1000, 0).x() - canvas.toWidget(0, 0).x();
    mouse(QEvent::MouseButtonPress, bottom);
    mouse(QEvent::MouseMove, bottom + QPointF(0, perMillimetre));
    mouse(QEvent::MouseButtonRelease, bottom + QPointF(0, 2 * perMillimetre));
    EXPECT_GT(element(name).width, 21000);
    EXPECT_LT(element(name).width, 23000);
    EXPECT_EQ(element(name).height, 4763);
    EXPECT_EQ(element(name).rotation, Rotation::Quarter);

    // The panel's angle is one step too, and everything undoes back to upright.
    angle->setCurrentIndex(2);
    emit angle->activated(2);
    EXPECT_EQ(element(name).rotation, Rotation::Half);
    // The first two undos reverse the angle box's change and the resize. The next three reverse
    // the left turn and the two right turns, back to None.
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(element(name).rotation, Rotation::Quarter);
    EXPECT_EQ(element(name).width, 20000);
    doc.undoStack().undo();
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(element(name).rotation, Rotation::None);
    doc.undoStack().redo();
    EXPECT_EQ(element(name).rotation, Rotation::Quarter);

    ASSERT_TRUE(designer->save());
    EXPECT_EQ(TemplateReader::read(templateFile), doc.layout());
    // The quarter turn is written to the template as a rotation of 90 degrees.
    EXPECT_TRUE(test::TestFiles::read(templateFile).contains("    rotation 90\n"));
}

TEST_F(DesignerWindow, DragStopsAtTheLabelsEdge)
{
    DesignCanvas& canvas = designer->canvas();
    const QPointF start = inside("ppDBText3");
    mouse(QEvent::MouseButtonPress, start);
    // A drag 400 pixels up and to the left would take ppDBText3 past the label's corner, so it
    // stops at 0, 0.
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
    // The layout is still edited in memory. Only saving refuses it, reports an error, leaves the
    // file as it was and keeps the window marked as modified.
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
    // Shrinking and then growing the window must refit the zoom each time while Fit stays chosen.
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
    // Fitting fills at least 90 % of the viewport in one direction, the one that limits the zoom.
    EXPECT_TRUE(canvas.width() > room.width() * 0.9 || canvas.height() > room.height() * 0.9)
        << canvas.width() << "x" << canvas.height() << " in " << room.width() << "x"
        << room.height();
}

TEST_F(DesignerWindow, FieldNamesReadFromTheirStartInNarrowBoxes)
{
    // The 40 pt price in its right-aligned box: the name is cut at its end, never its start.
    const QString price = designer->canvas().shownFieldName(element("ppDBText9"));
    EXPECT_TRUE(price.startsWith(QStringLiteral("PRI"))) << price.toStdString();
    // The name is either whole or cut at its end with an ellipsis, U+2026, so it always starts
    // with its first letters.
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
        // Counts the filled bars drawn for element index 2, which is the barcode in the built-in
        // detail band. Every symbology must draw more than 10 of them.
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
    // Each symbology choice was its own step, so one undo goes back to the choice made just before
    // EAN-8, the loop's last.
    designer->document().undoStack().undo();
    EXPECT_EQ(symbology->currentText(), QStringLiteral("PDF417")); // one step back
    EXPECT_TRUE(problem->isHidden());
}

TEST_F(DesignerWindow, CtrlWheelZoomsAndLeavesFit)
{
    designer->setZoom(100);
    const QPointF at(50, 50);
    // One wheel notch is 120 eighths of a degree. With Ctrl held, it zooms from 100 to 125 and the
    // zoom box leaves Fit.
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
    // The spin box edits the page design straight away, as one step. The second column goes at the
    // right margin: 6350 + 197300 − 65766 = 137884.
    columns->setValue(2);
    const PageDesign page = designer->document().pageDesign();
    EXPECT_EQ(page.columns.count, 2);
    // 197.3 mm between the margins: 65.766 mm labels at the left margin and at the right one.
    EXPECT_EQ(page.columns.positions, (QList<Micrometres>{6350, 137884}));
    EXPECT_EQ(designer->document().undoStack().count(), 1);

    // Typing a width only takes effect when editing finishes. A width no standard paper has turns
    // the paper name into Custom.
    width->setValue(100);
    emit width->editingFinished();
    EXPECT_EQ(designer->document().layout().page.paperName, "Custom");
    EXPECT_EQ(designer->document().layout().page.paperWidth, 100000);
    designer->document().undoStack().undo();
    designer->document().undoStack().undo();
    EXPECT_EQ(designer->document().layout(), report.layout());
}

TEST_F(DesignerWindow, ChoosingALabelSheetIsOneStepThatUndoesWhole)
{
    // The third line has only 3 of the 10 fields, so it is left out of the box and reported as a
    // problem with its file and line.
    designer->pageSetup().setLabelSheets(LabelSheetReader::parse(
        "A4 3 x 7 | A4 | 3 | 7 | 63.5 | 38.1 | 15.15 | 7.25 | 2.54 | 0\n"
        "Letter 3 x 4 | Letter | 3 | 4 | 2in | 2in | 0.5in | 0.625in | 0.625in | 0.5in\n"
        "Broken | A4 | 3\n",
        "LabelSheets.txt"));
    auto* sheets = designer->findChild<QComboBox*>("labelSheet");
    auto* problems = designer->findChild<QLabel*>("labelSheetProblems");
    ASSERT_TRUE(sheets && problems);
    ASSERT_EQ(sheets->count(), 3); // "none" and the two good sheets
    EXPECT_EQ(problems->text(), "Label sheets LabelSheets.txt, line 3: 10 fields separated by "
                                "\"|\" expected, found 3");
    EXPECT_EQ(sheets->currentIndex(), 0);

    const ReportLayout before = designer->document().layout();
    // Choosing the Letter sheet converts inches to micrometres: 2 in is 50800, 0.5 in is 12700 and
    // 0.625 in is 15875. The columns are a pitch of 50800 + 15875 = 66675 apart, starting at
    // 15875.
    sheets->setCurrentIndex(2);
    emit sheets->activated(2);
    const ReportLayout& after = designer->document().layout();
    EXPECT_EQ(after.page.paperName, QPageSize::name(QPageSize::Letter));
    EXPECT_EQ(after.page.orientation, Orientation::Portrait);
    EXPECT_EQ(QSize(after.page.paperWidth, after.page.paperHeight), QSize(215900, 279400));
    EXPECT_EQ(after.page.marginTop, 12700);
    EXPECT_EQ(after.page.marginLeft, 15875);
    // Four rows of 2 in labels and 0.5 in gaps: the bottom margin leaves room for four pitches.
    EXPECT_EQ(after.page.marginBottom, 279400 - 12700 - 4 * 63500);
    EXPECT_EQ(after.columns.count, 3);
    EXPECT_EQ(after.columns.positions, (QList<Micrometres>{15875, 82550, 149225}));
    EXPECT_EQ(after.columns.width, 50800);
    EXPECT_EQ(after.band(BandKind::Detail).height, 63500); // label height and the gap below it
    // Only the page and columns change. The detail elements stay as they were.
    EXPECT_EQ(after.band(BandKind::Detail).elements, before.band(BandKind::Detail).elements);
    EXPECT_EQ(designer->document().undoStack().count(), 1);
    EXPECT_EQ(sheets->currentIndex(), 2);

    designer->document().undoStack().undo();
    EXPECT_EQ(designer->document().layout(), before);
    // Undo and redo also move the sheet box between "none" and Letter.
    EXPECT_EQ(sheets->currentIndex(), 0);
    designer->document().undoStack().redo();
    EXPECT_EQ(designer->document().layout().page.paperName, QPageSize::name(QPageSize::Letter));
    EXPECT_EQ(sheets->currentIndex(), 2);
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
    // A click on an empty spot clears the selection.
    mouse(QEvent::MouseButtonPress, canvas.toWidget(500, 500));
    mouse(QEvent::MouseButtonRelease, canvas.toWidget(500, 500));
    EXPECT_TRUE(designer->document().selection().isEmpty());
}

// One answer to the question asked on close: the answer given, whether the window closes, and
// whether the template file is rewritten.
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
    // The queued answer is the one the scripted message service gives to the question that
    // rejecting the window asks.
    ui.messages.queueAnswer(c.answer);
    designer->reject();

    ASSERT_EQ(ui.messages.shown().size(), 1u);
    const platform::MessageService::Message& asked = ui.messages.shown().front();
    EXPECT_EQ(asked.buttons, platform::MessageService::Buttons::YesNoCancel);
    EXPECT_EQ(asked.text, "Save changes to Label.rtm?");
    EXPECT_EQ(asked.title, ReportDesigner::Caption);
    EXPECT_EQ(designer->isVisible(), !c.closes);
    EXPECT_EQ(test::TestFiles::read(templateFile) != original, c.fileChanged);
    // Only Yes saves the added caption into the report's layout: 12 elements instead of the
    // built-in 11.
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
    // The folder in this path does not exist, so the save that Yes asks for fails. The error
    // becomes a second message, and the window stays open and modified.
    report.setTemplateFileName(dir.filePath("missing/folder/Label.rtm"));
    designer->show();
    designer->document().addElement(ElementKind::Shape, 0, 0);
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
    // With no unsaved change, closing asks nothing, but it still writes the zoom, the snap, the
    // grid and the window geometry to the settings file.
    designer->reject();
    EXPECT_TRUE(ui.messages.shown().empty());
    EXPECT_FALSE(designer->isVisible());

    const DesignerPreferences kept = DesignerPreferences::load(dir.filePath("config/designer.ini"));
    EXPECT_EQ(kept.zoomPercent, DesignerPreferences::FitZoom);
    EXPECT_FALSE(kept.snapToGrid);
    EXPECT_EQ(kept.gridSize, 500);
    EXPECT_FALSE(kept.geometry.isEmpty());

    // A new designer on the same settings file starts with the kept snap and grid.
    ReportDesigner again(report, ui.messages, nullptr, dir.filePath("config/designer.ini"));
    EXPECT_FALSE(again.canvas().snapToGrid());
    EXPECT_EQ(again.canvas().gridSize(), 500);
}

} // namespace

} // namespace shelvix::report
