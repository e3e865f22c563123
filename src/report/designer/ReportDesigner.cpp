/*
 * Runs the report designer window: a canvas in a scroll area, tabs for properties and page setup,
 * a live preview and the toolbars, all working on one DesignDocument built from the report's
 * layout. Toolbar commands run through runGuarded, so an exception becomes an error message. Edits
 * go on the document's undo stack, whose clean state drives the modified mark in the title. Saving
 * first runs the layout through the template writer and reader, then writes the file and hands the
 * layout back to the report. Zoom can follow the viewport (fit), which resize and show events keep
 * up to date. Closing asks whether to save, then stores the window geometry, zoom and grid
 * settings as preferences.
 */
#include "report/designer/ReportDesigner.h"

#include "platform/errors/AppError.h"
#include "platform/ui/MessageService.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/designer/DesignCanvas.h"
#include "report/designer/DesignDocument.h"
#include "report/designer/DesignEdits.h"
#include "report/designer/LivePreview.h"
#include "report/designer/PageSetupPanel.h"
#include "report/designer/PropertyPanel.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "report/preview/Report.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QScrollArea>
#include <QSplitter>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

namespace shelvix::report {

namespace {

// The pipeline's field aliases are used. Without a pipeline, or when it has no fields, the
// built-in label layout's declared fields are used instead.
QStringList fieldNames(const DBPipeline* pipeline)
{
    QStringList names;
    const QList<PipelineField> fields = pipeline && !pipeline->fields().isEmpty()
                                            ? pipeline->fields()
                                            : BuiltInLabelLayout::declaredFields();
    for (const PipelineField& field : fields)
        names << field.fieldAlias;
    return names;
}

} // namespace

ReportDesigner::ReportDesigner(Report& report, platform::MessageService& messages, QWidget* parent,
                               QString preferencesFile)
    : QDialog(parent), m_report(report), m_messages(messages),
      m_preferencesFile(std::move(preferencesFile))
{
    setObjectName(QStringLiteral("ReportDesigner"));
    setWindowFlags(windowFlags() | Qt::WindowMinMaxButtonsHint);
    // Preferences are loaded before the canvas is made, because its grid settings come from them.
    m_preferences = DesignerPreferences::load(m_preferencesFile);
    m_document = new DesignDocument(report.layout(), this);

    m_canvas = new DesignCanvas(*m_document);
    m_canvas->setGridVisible(m_preferences.gridVisible);
    m_canvas->setSnapToGrid(m_preferences.snapToGrid);
    m_canvas->setGridSize(m_preferences.gridSize);
    m_scroll = new QScrollArea;
    // The viewport is watched for resizes so the fit zoom can follow it (see eventFilter).
    m_scroll->viewport()->installEventFilter(this);
    m_scroll->setObjectName(QStringLiteral("canvasArea"));
    m_scroll->setWidget(m_canvas);
    m_scroll->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);

    m_properties = new PropertyPanel(*m_document, fieldNames(report.dataPipeline()));
    // The barcode data source is set only when the report has a pipeline.
    if (DBPipeline* pipeline = report.dataPipeline())
        m_properties->setBarcodeData([pipeline](const QString& field) -> std::optional<QString> {
            // The live preview's first label: the first row of the label list.
            pipeline->first();
            // Every call moves the shared pipeline back to its first row before reading it.
            const int index = pipeline->indexOf(field);
            // Returns nothing when the pipeline has no rows or does not know the field.
            if (pipeline->eof() || index < 0)
                return std::nullopt;
            return pipeline->value(index);
        });
    m_pageSetup = new PageSetupPanel(*m_document);
    // The label sheets shipped in the program folder, and the store's own beside them.
    m_pageSetup->setLabelSheets(
        LabelSheetReader::readProgramFolder(QCoreApplication::applicationDirPath()));
    auto* tabs = new QTabWidget;
    auto* propertyScroll = new QScrollArea;
    propertyScroll->setWidget(m_properties);
    propertyScroll->setWidgetResizable(true);
    propertyScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Horizontal scrolling is off, so the scroll area is kept 24 pixels wider than the panel asks
    // for.
    propertyScroll->setMinimumWidth(m_properties->sizeHint().width() + 24);
    tabs->addTab(propertyScroll, QStringLiteral("Properties"));
    tabs->addTab(m_pageSetup, QStringLiteral("Page setup"));

    m_preview = new LivePreview(*m_document, report.dataPipeline());
    auto* previewBox = new QWidget;
    auto* previewLayout = new QVBoxLayout(previewBox);
    previewLayout->setContentsMargins(0, 0, 0, 0);
    previewLayout->addWidget(new QLabel(QStringLiteral("Preview: first page of the label list")));
    previewLayout->addWidget(m_preview, 1);

    auto* side = new QSplitter(Qt::Vertical);
    side->addWidget(tabs);
    side->addWidget(previewBox);
    side->setStretchFactor(0, 3);
    side->setStretchFactor(1, 2);

    auto* split = new QSplitter(Qt::Horizontal);
    split->addWidget(m_scroll);
    split->addWidget(side);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 1);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(2);
    auto* body = new QHBoxLayout;
    buildToolBars(layout, body);
    body->addWidget(split, 1);
    layout->addLayout(body, 1);
    // These are only the starting sizes; the stretch factors set above share out later resizes.
    split->setSizes({900, 420});
    side->setSizes({480, 420});

    // saveAs calls this with the current file name; an empty answer cancels the save.
    chooseFileName = [this](const QString& current) {
        return QFileDialog::getSaveFileName(
            this, QStringLiteral("Save Template As"), current,
            QStringLiteral("Report templates (*.rtm);;All files (*)"));
    };
    m_properties->choosePictureFile = [this] {
        return QFileDialog::getOpenFileName(
            this, QStringLiteral("Choose Picture"), QString(),
            QStringLiteral("Pictures (*.png *.jpg *.jpeg *.svg);;All files (*)"));
    };
    // Every change of the undo stack's clean state updates the title, so the [*] mark follows undo
    // and redo back to the saved state.
    connect(&m_document->undoStack(), &QUndoStack::cleanChanged, this,
            &ReportDesigner::updateTitle);
    updateTitle();

    // The first opening: 600 x 400 centred on the screen, then maximised; later openings come
    // back as the operator left the window.
    resize(600, 400);
    // Without a primary screen the window stays at 100, 50. A restored geometry replaces this
    // placement.
    move(100, 50);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The window is maximised when there is no saved geometry or it cannot be restored.
    if (m_preferences.geometry.isEmpty() || !restoreGeometry(m_preferences.geometry))
        setWindowState(windowState() | Qt::WindowMaximized);
    // The zoom is set after the layout is built. A fit zoom computed here is done again by refit
    // once the viewport has its real size.
    setZoom(m_preferences.zoomPercent);
}

// Blocking the stack's signals keeps cleanChanged from calling updateTitle after this window is
// partly destroyed.
ReportDesigner::~ReportDesigner()
{
    // The undo stack clears itself when the document goes, after this window's part is gone.
    m_document->undoStack().blockSignals(true);
}

void ReportDesigner::buildToolBars(QVBoxLayout* top, QHBoxLayout* body)
{
    auto toolBar = [](const QString& name, Qt::Orientation orientation) {
        auto* bar = new QToolBar;
        bar->setObjectName(name);
        bar->setOrientation(orientation);
        bar->setToolButtonStyle(Qt::ToolButtonTextOnly);
        return bar;
    };
    QToolBar* bar = toolBar(QStringLiteral("designerToolBar"), Qt::Horizontal);
    top->addWidget(bar);
    // add captures bar by reference, so each call adds to whichever toolbar bar points at right
    // then. That is why bar is switched to the palette, to the arrange bar and back to mainBar
    // below.
    auto add = [this, &bar](const QString& name, const QString& text, const QKeySequence& key,
                            std::function<void()> run) {
        QAction* action = bar->addAction(text);
        action->setObjectName(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            action->setToolTip(
                QStringLiteral("%1 (%2)").arg(text, key.toString(QKeySequence::NativeText)));
        }
        // Every command runs through runGuarded, so an exception shows as a message instead of
        // leaving the slot.
        connect(action, &QAction::triggered, this,
                [this, run = std::move(run)] { runGuarded(run); });
        return action;
    };
    DesignDocument& doc = *m_document;
    add(QStringLiteral("save"), QStringLiteral("Save"), QKeySequence::Save, [this] { save(); });
    add(QStringLiteral("saveAs"), QStringLiteral("Save As"), QKeySequence::SaveAs,
        [this] { saveAs(); });
    bar->addSeparator();
    // The undo stack's own actions enable themselves and take their text from the stack.
    QAction* undo = doc.undoStack().createUndoAction(this, QStringLiteral("Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = doc.undoStack().createRedoAction(this, QStringLiteral("Redo"));
    // Ctrl+Y is added next to the platform's standard redo keys.
    redo->setShortcuts({QKeySequence::Redo, QKeySequence(Qt::CTRL | Qt::Key_Y)});
    bar->addAction(undo);
    bar->addAction(redo);
    bar->addSeparator();

    const Micrometres step = 2000;
    // Each palette command adds an element of its kind at (2000, 2000), then gives the canvas the
    // keyboard focus.
    auto place = [this, &doc](ElementKind kind) {
        return [this, &doc, kind] {
            doc.addElement(kind, 2000, 2000);
            m_canvas->setFocus();
        };
    };
    QToolBar* const mainBar = bar;
    bar = toolBar(QStringLiteral("palette"), Qt::Vertical);
    body->addWidget(bar);
    auto* paletteTitle = new QLabel(QStringLiteral("Add"));
    paletteTitle->setAlignment(Qt::AlignCenter);
    bar->addWidget(paletteTitle);
    // There is one palette action for each element kind, with no shortcut.
    for (const ElementKindInfo& kind : ElementKinds::all())
        add(QString::fromLatin1(kind.paletteAction), QString::fromLatin1(kind.paletteLabel), {},
            place(kind.kind));
    bar = mainBar;
    add(QStringLiteral("copy"), QStringLiteral("Copy"), QKeySequence::Copy,
        [&doc] { doc.copySelection(); });
    add(QStringLiteral("paste"), QStringLiteral("Paste"), QKeySequence::Paste,
        [&doc] { doc.paste(step); });
    add(QStringLiteral("delete"), QStringLiteral("Delete"), QKeySequence::Delete,
        [&doc] { doc.deleteSelection(); });
    bar->addSeparator();
    add(QStringLiteral("bringForward"), QStringLiteral("Bring forward"),
        QKeySequence(Qt::CTRL | Qt::Key_BracketRight), [&doc] { doc.bringForward(); });
    add(QStringLiteral("sendBack"), QStringLiteral("Send back"),
        QKeySequence(Qt::CTRL | Qt::Key_BracketLeft), [&doc] { doc.sendBackward(); });
    bar->addSeparator();
    add(QStringLiteral("rotateLeft"), QStringLiteral("Rotate left"),
        QKeySequence(Qt::CTRL | Qt::Key_L), [&doc] { doc.rotateSelection(-1); });
    add(QStringLiteral("rotateRight"), QStringLiteral("Rotate right"),
        QKeySequence(Qt::CTRL | Qt::Key_R), [&doc] { doc.rotateSelection(1); });
    bar->addSeparator();
    QToolBar* const arrangeBar = toolBar(QStringLiteral("arrangeBar"), Qt::Horizontal);
    top->addWidget(arrangeBar);
    bar = arrangeBar;
    bar->addWidget(new QLabel(QStringLiteral(" Align: ")));
    using DesignEdits::Align;
    auto align = [&doc](Align how, const QString& text) {
        return [&doc, how, text] {
            // The alignment is computed from the selection as it is when triggered, and applied as
            // one undo step named by text.
            doc.changeElements(text, DesignEdits::aligned(doc.selectedElements(), how));
        };
    };
    add(QStringLiteral("alignLeft"), QStringLiteral("Left"), {},
        align(Align::Left, QStringLiteral("Align left")));
    add(QStringLiteral("alignCentre"), QStringLiteral("Centre"), {},
        align(Align::HorizontalCentre, QStringLiteral("Align centres")));
    add(QStringLiteral("alignRight"), QStringLiteral("Right"), {},
        align(Align::Right, QStringLiteral("Align right")));
    add(QStringLiteral("alignTop"), QStringLiteral("Top"), {},
        align(Align::Top, QStringLiteral("Align tops")));
    add(QStringLiteral("alignMiddle"), QStringLiteral("Middle"), {},
        align(Align::VerticalCentre, QStringLiteral("Align middles")));
    add(QStringLiteral("alignBottom"), QStringLiteral("Bottom"), {},
        align(Align::Bottom, QStringLiteral("Align bottoms")));
    bar->addSeparator();
    add(QStringLiteral("spaceAcross"), QStringLiteral("Space across"), {}, [&doc] {
        doc.changeElements(QStringLiteral("Space across"),
                           DesignEdits::distributed(doc.selectedElements(), Qt::Horizontal));
    });
    add(QStringLiteral("spaceDown"), QStringLiteral("Space down"), {}, [&doc] {
        doc.changeElements(QStringLiteral("Space down"),
                           DesignEdits::distributed(doc.selectedElements(), Qt::Vertical));
    });
    bar = mainBar;

    // The grid and snap actions run nothing when triggered; their toggled signals set the canvas
    // directly.
    QAction* grid = add(QStringLiteral("grid"), QStringLiteral("Grid"), {}, [] {});
    grid->setCheckable(true);
    grid->setChecked(m_preferences.gridVisible);
    connect(grid, &QAction::toggled, m_canvas, &DesignCanvas::setGridVisible);
    QAction* snap = add(QStringLiteral("snap"), QStringLiteral("Snap"), {}, [] {});
    snap->setCheckable(true);
    snap->setChecked(m_preferences.snapToGrid);
    connect(snap, &QAction::toggled, m_canvas, &DesignCanvas::setSnapToGrid);
    auto* gridSize = new QComboBox;
    gridSize->setObjectName(QStringLiteral("gridSize"));
    gridSize->setToolTip(QStringLiteral("Grid spacing"));
    // Sizes are in micrometres (0.25 mm to 5 mm) and are stored as item data. The canvas's current
    // size is selected when it is one of them.
    for (Micrometres size : {250, 500, 1000, 2000, 5000}) {
        gridSize->addItem(
            QStringLiteral("%1 mm").arg(QLocale().toString(Units::toMillimetres(size))), size);
        if (size == m_canvas->gridSize())
            gridSize->setCurrentIndex(gridSize->count() - 1);
    }
    connect(gridSize, &QComboBox::activated, this,
            [this, gridSize] { m_canvas->setGridSize(gridSize->currentData().toInt()); });
    bar->addWidget(gridSize);
    bar->addSeparator();
    m_zoom = new QComboBox;
    m_zoom->setObjectName(QStringLiteral("zoom"));
    m_zoom->addItem(QStringLiteral("Fit"), DesignerPreferences::FitZoom);
    for (int percent : {50, 75, 100, 150, 200, 300, 400, 600})
        m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
    connect(m_canvas, &DesignCanvas::zoomChanged, this, [this](double percent) {
        // Zoomed with the wheel: the combo box shows the new zoom, the fit is left.
        if (m_settingZoom)
            return;
        m_fit = false;
        const int value = static_cast<int>(percent);
        int index = m_zoom->findData(value);
        // A zoom that is not listed gets its own item. Example: a wheel zoom to 125 appends "125
        // %" and selects it.
        if (index < 0) {
            m_zoom->addItem(QStringLiteral("%1 %").arg(value), value);
            index = m_zoom->count() - 1;
        }
        m_zoom->setCurrentIndex(index);
    });
    connect(m_zoom, &QComboBox::activated, this,
            [this] { setZoom(m_zoom->currentData().toInt()); });
    bar->addWidget(new QLabel(QStringLiteral(" Zoom ")));
    bar->addWidget(m_zoom);
}

void ReportDesigner::setZoom(int percent)
{
    m_fit = percent == DesignerPreferences::FitZoom;
    m_settingZoom = true;
    // In fit mode the canvas is given the percentage that fits the viewport, while the combo
    // selects the Fit item by its FitZoom data.
    m_canvas->setZoomPercent(m_fit ? m_canvas->fitZoom(m_scroll->viewport()->size()) : percent);
    m_settingZoom = false;
    const int index = m_zoom->findData(m_fit ? DesignerPreferences::FitZoom : percent);
    if (index >= 0)
        m_zoom->setCurrentIndex(index);
    else {
        // A percentage that is not listed, such as 125 taken from the preferences, is added and
        // selected.
        m_zoom->addItem(QStringLiteral("%1 %").arg(percent), percent);
        m_zoom->setCurrentIndex(m_zoom->count() - 1);
    }
}

bool ReportDesigner::eventFilter(QObject* watched, QEvent* event)
{
    // The canvas's room changes after the window's (a maximised window lays out its children
    // later), so the fit follows the scroll area's viewport itself.
    if (watched == m_scroll->viewport() && event->type() == QEvent::Resize)
        refit();
    return QDialog::eventFilter(watched, event);
}

void ReportDesigner::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // The dialog's own resizes refit as well, besides the viewport resizes caught by eventFilter.
    refit();
}

void ReportDesigner::refit()
{
    // Only fit mode follows size changes; a fixed percentage is kept.
    if (!m_fit)
        return;
    m_settingZoom = true;
    m_canvas->setZoomPercent(m_canvas->fitZoom(m_scroll->viewport()->size()));
    m_settingZoom = false;
}

void ReportDesigner::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The preview is drawn on showing, and the fit is recomputed now that the viewport has its
    // shown size.
    m_preview->refresh();
    refit();
    m_canvas->setFocus();
}

void ReportDesigner::updateTitle()
{
    const QString file = QFileInfo(m_report.templateFileName()).fileName();
    // setWindowModified shows or hides the [*] mark. Example: a template at /x/shelf.rtm gives the
    // title "Caption - shelf.rtm" with the mark, where Caption is the class's own caption text.
    setWindowTitle(file.isEmpty() ? Caption + QStringLiteral("[*]")
                                  : QStringLiteral("%1 - %2[*]").arg(Caption, file));
    setWindowModified(m_document->isModified());
}

void ReportDesigner::runGuarded(const std::function<void()>& command)
{
    try {
        command();
    } catch (const std::exception& error) {
        // Only std::exception is caught here, and its what() text is read as UTF-8.
        m_messages.show({platform::MessageService::Icon::Error, Caption,
                         QString::fromUtf8(error.what()), platform::MessageService::Buttons::Ok});
    }
}

bool ReportDesigner::save()
{
    // With no file name yet, saveAs asks for one, sets it and comes back here.
    if (m_report.templateFileName().isEmpty())
        return saveAs();
    try {
        // The file must load again: a layout the template reader would refuse (a label taller
        // than the printable height, a column without an edge) is not written at all, so the
        // template on disk stays usable.
        const ReportLayout& layout = m_document->layout();
        try {
            // The parsed result is not used; only whether parsing throws matters. A TemplateError
            // becomes an AppError whose message includes the reader's problem.
            TemplateReader::parse(TemplateWriter::toText(layout), m_report.templateFileName());
        } catch (const TemplateError& error) {
            throw platform::AppError(
                QStringLiteral("The label layout cannot be saved: %1.").arg(error.problem()));
        }
        TemplateWriter::write(layout, m_report.templateFileName());
    } catch (const platform::AppError& error) {
        m_messages.show({platform::MessageService::Icon::Error, Caption, error.message(),
                         platform::MessageService::Buttons::Ok});
        return false;
    }
    // Only after a successful write does the report take the layout and the undo stack become
    // clean.
    m_report.setLayout(m_document->layout());
    m_document->markSaved();
    updateTitle();
    return true;
}

bool ReportDesigner::saveAs()
{
    const QString fileName =
        chooseFileName ? chooseFileName(m_report.templateFileName()) : QString();
    if (fileName.isEmpty())
        return false;
    // The previous name is restored when saving fails, so the report does not keep a file name
    // that was never written.
    const QString previous = m_report.templateFileName();
    m_report.setTemplateFileName(fileName);
    if (!save()) {
        m_report.setTemplateFileName(previous);
        updateTitle();
        return false;
    }
    return true;
}

void ReportDesigner::savePreferences()
{
    m_preferences.geometry = saveGeometry();
    // Fit is stored as FitZoom, so the next opening fits again instead of reusing the last fitted
    // percentage.
    m_preferences.zoomPercent =
        m_fit ? DesignerPreferences::FitZoom : static_cast<int>(m_canvas->zoomPercent());
    m_preferences.gridVisible = m_canvas->gridVisible();
    m_preferences.snapToGrid = m_canvas->snapToGrid();
    m_preferences.gridSize = m_canvas->gridSize();
    try {
        m_preferences.save(m_preferencesFile);
    } catch (const platform::AppError&) {
        // Preferences that cannot be kept are not worth stopping the operator for.
    }
}

void ReportDesigner::done(int result)
{
    // Cancel keeps the window open. Yes saves, and a failed save also keeps it open. No closes and
    // discards the changes.
    if (m_document->isModified()) {
        const QString file = QFileInfo(m_report.templateFileName()).fileName();
        const platform::MessageService::Answer answer =
            m_messages.show({platform::MessageService::Icon::Confirmation, Caption,
                             QStringLiteral("Save changes to %1?")
                                 .arg(file.isEmpty() ? QStringLiteral("the label layout") : file),
                             platform::MessageService::Buttons::YesNoCancel});
        if (answer == platform::MessageService::Answer::Cancel)
            return;
        if (answer == platform::MessageService::Answer::Yes && !save())
            return;
    }
    // Preferences are saved on every close that gets this far, including one after No.
    savePreferences();
    QDialog::done(result);
}

} // namespace shelvix::report
