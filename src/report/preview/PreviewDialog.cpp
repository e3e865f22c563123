/*
 * Shows one page of a PageCache at a time as an image scaled by the zoom, inside a scroll area,
 * with a toolbar, keys, an optional outline tree and a line of problems under the page. Every
 * tool, key, box and resize ends in showPage, setZoom or pagesChanged. These update m_page, m_mode
 * or m_zoom and call redraw, which runs drawPage to compute any fitted zoom, render the page and
 * set the page box, zoom box and problems to match. chooseZoom is the path for zooms the operator
 * picks and the only caller of onZoomChosen.
 */
#include "report/preview/PreviewDialog.h"

#include "report/devices/ImageDevice.h"
#include "report/preview/PreviewIcons.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSpinBox>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cmath>
#include <exception>

namespace shelvix::report {

namespace {

constexpr double ScreenDpi = 96.0;
constexpr double WheelStep = 1.25; // one notch of Ctrl+wheel
const int ZoomSteps[] = {25, 50, 75, 100, 150, 200, 400};

} // namespace

PreviewDialog::PreviewDialog(PageCache& pages, int zoomPercent, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_zoom(qBound(MinZoom, double(zoomPercent), MaxZoom))
{
    using PreviewIcons::Glyph;
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);
    // The count is at least 1 even while the cache has no pages, so the page box's range and
    // showPage's bounds stay valid.
    m_pageCount = qMax(1, m_pages.pageCount());

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar(this);
    bar->setObjectName(QStringLiteral("previewToolBar"));
    bar->setIconSize(QSize(24, 24));
    layout->addWidget(bar);

    // Each tool's glyph travels as an int to addTool, which casts it back to a
    // PreviewIcons::Glyph.
    auto tool = [&](const char* name, const char* text, Glyph glyph, std::function<void()> run) {
        return addTool(bar, QString::fromLatin1(name), QString::fromLatin1(text),
                       static_cast<int>(glyph), std::move(run));
    };
    tool("print", "Print", Glyph::Print, [this] {
        if (onPrint)
            onPrint();
    });
    tool("export", "Export", Glyph::Export, [this] {
        if (onExport)
            onExport();
    });
    bar->addSeparator();
    tool("wholePage", "Whole Page", Glyph::WholePage, [this] { chooseZoom(ZoomMode::WholePage); });
    tool("pageWidth", "Page Width", Glyph::PageWidth, [this] { chooseZoom(ZoomMode::PageWidth); });
    tool("zoom100", "100 %", Glyph::ActualSize, [this] { chooseZoom(ZoomMode::Percent, 100); });
    m_zoomBox = new QComboBox(this);
    m_zoomBox->setObjectName(QStringLiteral("zoom"));
    m_zoomBox->setToolTip(QStringLiteral("Zoom"));
    m_zoomBox->setEditable(true);
    // NoInsert keeps typed text out of the list, so index 0 and 1 stay the fit modes and index 2
    // onward stays ZoomSteps.
    m_zoomBox->setInsertPolicy(QComboBox::NoInsert);
    m_zoomBox->addItem(QStringLiteral("Whole Page"));
    m_zoomBox->addItem(QStringLiteral("Page Width"));
    for (int step : ZoomSteps)
        m_zoomBox->addItem(QStringLiteral("%1 %").arg(step));
    m_zoomBox->setMinimumContentsLength(10);
    bar->addWidget(m_zoomBox);
    connect(m_zoomBox, &QComboBox::activated, this, [this](int index) {
        // Index 2 maps to ZoomSteps[0], 25 %, and index 8 to ZoomSteps[6], 400 %.
        if (index == 0)
            chooseZoom(ZoomMode::WholePage);
        else if (index == 1)
            chooseZoom(ZoomMode::PageWidth);
        else
            chooseZoom(ZoomMode::Percent, ZoomSteps[index - 2]);
    });
    connect(m_zoomBox->lineEdit(), &QLineEdit::editingFinished, this,
            &PreviewDialog::zoomBoxEntered);
    bar->addSeparator();

    tool("firstPage", "First Page", Glyph::FirstPage, [this] { showPage(1); });
    tool("priorPage", "Previous Page", Glyph::PriorPage, [this] { showPage(m_page - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setToolTip(QStringLiteral("Page"));
    m_pageBox->setRange(1, m_pageCount);
    // Without keyboard tracking the box signals a value only when typing ends, so typing 12 does
    // not first jump to page 1.
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_countLabel = new QLabel(QStringLiteral(" of %1 ").arg(m_pageCount), this);
    m_countLabel->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_countLabel);
    tool("nextPage", "Next Page", Glyph::NextPage, [this] { showPage(m_page + 1); });
    tool("lastPage", "Last Page", Glyph::LastPage, [this] { showPage(m_pageCount); });
    auto* spacer = new QWidget(this);
    // The expanding spacer pushes Close to the far end of the toolbar.
    spacer->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    bar->addWidget(spacer);
    tool("close", "Close", Glyph::Close, [this] { accept(); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value); });

    // The window's keys work wherever the focus is, the boxes of the toolbar included.
    const auto key = [this](const QKeySequence& sequence, std::function<void()> run) {
        auto* shortcut = new QShortcut(sequence, this);
        connect(shortcut, &QShortcut::activated, this, [run = std::move(run)] { run(); });
    };
    key(QKeySequence::Print, [this] {
        if (onPrint)
            onPrint();
    });
    key(QKeySequence(Qt::Key_PageUp), [this] { showPage(m_page - 1); });
    key(QKeySequence(Qt::Key_PageDown), [this] { showPage(m_page + 1); });
    key(QKeySequence(Qt::Key_Home), [this] { showPage(1); });
    key(QKeySequence(Qt::Key_End), [this] { showPage(m_pageCount); });

    // Created without a parent; the scroll area takes it over in setWidget.
    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    // The label keeps the image's own size, so a page larger than the viewport scrolls instead of
    // shrinking.
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    // The filter sees Ctrl+wheel on the viewport before the scroll area scrolls with it.
    m_scroll->viewport()->installEventFilter(this);
    // The outline pane, hidden unless the report asks for it: the report and its pages.
    m_outline = new QTreeWidget(this);
    m_outline->setObjectName(QStringLiteral("outline"));
    m_outline->setHeaderHidden(true);
    m_outline->hide();
    connect(m_outline, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* item) {
        // Only page nodes carry a number; the report node's data reads as 0 and is ignored.
        const int page = item->data(0, Qt::UserRole).toInt();
        if (page > 0)
            showPage(page);
    });
    auto* panes = new QSplitter(this);
    panes->addWidget(m_outline);
    panes->addWidget(m_scroll);
    panes->setStretchFactor(1, 1);
    // 160 plus 740 matches the dialog's opening width of 900.
    panes->setSizes({160, 740});
    layout->addWidget(panes, 1);
    // What the pages could not show, such as a missing picture file, named under the page.
    m_problems = new QLabel(this);
    m_problems->setObjectName(QStringLiteral("previewProblems"));
    m_problems->setWordWrap(true);
    m_problems->setTextFormat(Qt::PlainText);
    m_problems->hide();
    layout->addWidget(m_problems);

    // Draws the first page at once, at the zoom given.
    redraw();
}

PreviewDialog::~PreviewDialog() = default;

QToolButton* PreviewDialog::addTool(QToolBar* bar, const QString& name, const QString& text,
                                    int glyph, std::function<void()> run)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolTip(text);
    b->setIcon(PreviewIcons::icon(static_cast<PreviewIcons::Glyph>(glyph)));
    b->setToolButtonStyle(Qt::ToolButtonIconOnly);
    b->setAutoRaise(true);
    connect(b, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
    bar->addWidget(b);
    return b;
}

void PreviewDialog::showOutline(const QString& reportName)
{
    m_outlineName = reportName;
    m_outline->show();
    fillOutline();
}

void PreviewDialog::fillOutline()
{
    // A hidden outline is not filled, so pagesChanged skips this work until showOutline has been
    // called.
    if (m_outline->isHidden())
        return;
    m_outline->clear();
    auto* report = new QTreeWidgetItem(m_outline, {m_outlineName});
    for (int page = 1; page <= m_pageCount; ++page) {
        auto* node = new QTreeWidgetItem(report, {QStringLiteral("Page %1").arg(page)});
        node->setData(0, Qt::UserRole, page);
    }
    report->setExpanded(true);
}

void PreviewDialog::pagesChanged()
{
    m_pageCount = qMax(1, m_pages.pageCount());
    {
        // Blocked so that setRange clamping the box's value does not run showPage before m_page
        // and the count agree.
        const QSignalBlocker block(m_pageBox);
        m_pageBox->setRange(1, m_pageCount);
    }
    m_countLabel->setText(QStringLiteral(" of %1 ").arg(m_pageCount));
    // A page past the new end moves to the last: page 7 with a new count of 5 becomes page 5.
    m_page = qMin(m_page, m_pageCount);
    fillOutline();
    redraw();
}

void PreviewDialog::showPage(int number)
{
    // Out-of-range numbers clamp, so Previous on page 1 and Next on the last page stay put (0
    // becomes 1).
    const int page = qBound(1, number, m_pageCount);
    // Skips redrawing the page already drawn; while m_image is still null (nothing drawn yet) the
    // same page still draws.
    if (page == m_page && !m_image.isNull())
        return;
    m_page = page;
    redraw();
}

void PreviewDialog::setZoom(ZoomMode mode, double percent)
{
    m_mode = mode;
    // The percent counts only in Percent mode; the fit modes compute m_zoom in drawPage.
    if (mode == ZoomMode::Percent)
        m_zoom = qBound(MinZoom, percent, MaxZoom);
    redraw();
}

void PreviewDialog::chooseZoom(ZoomMode mode, double percent)
{
    setZoom(mode, percent);
    // Reports m_zoom after setZoom's redraw, so a fit mode reports the percent it fitted to,
    // rounded.
    if (onZoomChosen)
        onZoomChosen(m_mode, qRound(m_zoom));
}

void PreviewDialog::zoomBoxEntered()
{
    const QString text = m_zoomBox->currentText().trimmed();
    // MatchFixedString compares case-insensitively, so typing "whole page" picks index 0.
    const int known = m_zoomBox->findText(text, Qt::MatchFixedString);
    if (known == 0 || known == 1) {
        chooseZoom(known == 0 ? ZoomMode::WholePage : ZoomMode::PageWidth);
        return;
    }
    // "130", "130 %" or "130%": a percent; anything else puts the box back.
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("^(\\d{1,4})\\s*%?$")).match(text);
    // One to four digits pass: "5000" is accepted and setZoom clamps it to MaxZoom, 1000.
    if (m.hasMatch())
        chooseZoom(ZoomMode::Percent, m.captured(1).toInt());
    else
        showZoomInBox();
}

void PreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Only the fit modes depend on the viewport's size; a fixed percent keeps its image.
    if (m_mode != ZoomMode::Percent)
        redraw();
}

bool PreviewDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_scroll->viewport() && event->type() == QEvent::Wheel) {
        auto* wheel = static_cast<QWheelEvent*>(event);
        if (wheel->modifiers() & Qt::ControlModifier) {
            // One mouse notch is 120, and smaller deltas give 0 notches and no zoom. Two notches
            // up from 100 % give 100 × 1.25² = 156.25 %.
            const int notches = wheel->angleDelta().y() / 120;
            if (notches != 0)
                chooseZoom(ZoomMode::Percent, m_zoom * std::pow(WheelStep, notches));
            // Consumed even when no zoom follows, so Ctrl+wheel never scrolls the page.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void PreviewDialog::showZoomInBox()
{
    // Signals stay blocked while the box is set from the state rather than by the operator. A
    // percent shows rounded, so 156.25 shows as "156 %".
    const QSignalBlocker block(m_zoomBox);
    if (m_mode == ZoomMode::WholePage)
        m_zoomBox->setCurrentIndex(0);
    else if (m_mode == ZoomMode::PageWidth)
        m_zoomBox->setCurrentIndex(1);
    else
        m_zoomBox->setEditText(QStringLiteral("%1 %").arg(qRound(m_zoom)));
}

void PreviewDialog::redraw()
{
    // Every tool, key and resize of the window lands here: a page that cannot be laid out (the
    // label list cannot be read) is named under the page instead of leaving through the event
    // loop.
    try {
        drawPage();
    } catch (const std::exception& error) {
        // Only std::exception is caught. The message stays until a later successful drawPage
        // replaces the problems text.
        m_problems->setText(QString::fromUtf8(error.what()));
        m_problems->setVisible(true);
    }
}

void PreviewDialog::drawPage()
{
    const std::shared_ptr<const Page> page = m_pages.page(m_page - 1);
    // A page the cache cannot give leaves the previous image and boxes as they were.
    if (!page)
        return;
    // A fitted page is sized to the viewport less 8 pixels each way.
    const QSize viewport = m_scroll->viewport()->size() - QSize(8, 8);
    const double pageWidth = Units::toDots(page->width, ScreenDpi);
    const double pageHeight = Units::toDots(page->height, ScreenDpi);
    // Page width gives 100 × viewport width / page width in dots at 96 dpi: a 600-pixel viewport
    // and an 800-dot page give 75 %. Whole page takes the smaller of the width and height ratios,
    // so both sides fit.
    if (m_mode == ZoomMode::PageWidth)
        m_zoom = 100.0 * viewport.width() / pageWidth;
    else if (m_mode == ZoomMode::WholePage)
        m_zoom = 100.0 * qMin(viewport.width() / pageWidth, viewport.height() / pageHeight);
    // The clamp also applies to fitted zooms, so a very small window never renders below 10 %.
    m_zoom = qBound(MinZoom, m_zoom, MaxZoom);

    // The zoom becomes the render resolution: 150 % renders at 96 × 1.5 = 144 dpi.
    m_image = ImageDevice::render(*page, ScreenDpi * m_zoom / 100.0);
    m_view->setPixmap(QPixmap::fromImage(m_image));
    m_view->resize(m_image.size());
    // Blocked so that setting the page box does not call showPage back.
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_page);
    showZoomInBox();
    const QStringList problems = m_pages.problems();
    // Problems are joined one per line, and the label hides when there are none. This also clears
    // a message left by an earlier failed draw.
    m_problems->setText(problems.join(QLatin1Char('\n')));
    m_problems->setVisible(!problems.isEmpty());
}

} // namespace shelvix::report
