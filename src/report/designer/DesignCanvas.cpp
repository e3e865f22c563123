/*
 * Draws one label at the chosen zoom and lets it be edited with the mouse and keys. The label is
 * rendered by building a one-label page from a single sample row through PageBuilder and painting
 * it with PagePainter. That page is cached in m_page until the document's layout changes;
 * selection changes only repaint. A drag keeps the elements it starts with in m_before, replaces
 * them with moved copies on every mouse move, and on release hands the starting copies to
 * commitDrag. Geometry is held in micrometres and turned into widget pixels through scale(),
 * offset by the ruler and padding.
 */
#include "report/designer/DesignCanvas.h"

#include "report/barcode/Symbology.h"
#include "report/data/DBPipeline.h"
#include "report/data/MemoryDataSource.h"
#include "report/designer/DesignDocument.h"
#include "report/designer/DesignEdits.h"
#include "report/layout/ObjectRotation.h"
#include "report/layout/PageBuilder.h"
#include "report/layout/TextStyle.h"
#include "report/render/PagePainter.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>
#include <cmath>

namespace shelvix::report {

namespace {

// Data each symbology encodes, so that barcodes show their symbol while they are designed.
QString sampleCode(const ReportElement& barcode)
{
    // An unknown symbology gets empty data.
    const Symbology* symbology = Symbology::find(barcode.barcode.symbology);
    return symbology ? symbology->sample : QString();
}
// Side of a handle square in widget pixels, the same at every zoom.
constexpr double HandleSize = 6;

// The label alone as a one-label page: paper the size of the label, no margins, one column.
ReportLayout labelOnly(const ReportLayout& layout)
{
    ReportLayout label;
    const ReportBand& detail = layout.band(BandKind::Detail);
    // The paper is the column width by the detail height, at least 1 µm each so an empty layout
    // still builds a page; the built-in layout gives 65766 by 36777.
    label.page.paperWidth = std::max(1, layout.columns.width);
    label.page.paperHeight = std::max(1, detail.height);
    label.page.orientation = Orientation::Portrait;
    label.page.marginLeft = label.page.marginTop = 0;
    label.page.marginRight = label.page.marginBottom = 0;
    label.columns.count = 1;
    label.columns.positions = {0};
    label.columns.width = label.page.paperWidth;
    label.band(BandKind::Detail) = detail;
    // The copied band is set to the paper height so its one label fills the page exactly.
    label.band(BandKind::Detail).height = label.page.paperHeight;
    return label;
}

} // namespace

DesignCanvas::DesignCanvas(DesignDocument& document, QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("designCanvas"));
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(false);
    // A layout change makes both the cached page and the widget size stale, so both are redone
    // before the repaint.
    connect(&m_document, &DesignDocument::layoutChanged, this, [this] {
        rebuildPage();
        relayout();
        update();
    });
    // A selection change only alters what is drawn over the page, so a repaint is enough.
    connect(&m_document, &DesignDocument::selectionChanged, this, qOverload<>(&QWidget::update));
    rebuildPage();
    relayout();
}

double DesignCanvas::scale() const
{
    // Pixels per micrometre. At 96 dpi and 100% that is 96 / 25400 ≈ 0.00378, so a 65766 µm label
    // is about 249 px wide; at 200% it doubles.
    return logicalDpiX() / Units::MicrometresPerInch * m_zoom / 100.0;
}

void DesignCanvas::setZoomPercent(double percent)
{
    // Zoom is kept within 25–800%; an unchanged value returns early so zoomChanged is not emitted
    // for nothing.
    percent = std::clamp(percent, 25.0, 800.0);
    if (qFuzzyCompare(percent, m_zoom))
        return;
    m_zoom = percent;
    relayout();
    update();
    emit zoomChanged(m_zoom);
}

// The largest whole percent at which the label fits the viewport after the ruler, padding on both
// sides and 4 px spare. The floor keeps it from overshooting, and the clamp matches
// setZoomPercent.
double DesignCanvas::fitZoom(const QSize& viewport) const
{
    const ReportLayout& layout = m_document.layout();
    const double width = std::max(1, layout.columns.width);
    const double height = std::max(1, layout.band(BandKind::Detail).height);
    const double room = RulerSize + 2 * Padding + 4;
    const double perMicrometre = logicalDpiX() / Units::MicrometresPerInch;
    const double across = (viewport.width() - room) / (width * perMicrometre);
    const double down = (viewport.height() - room) / (height * perMicrometre);
    return std::clamp(std::floor(std::min(across, down) * 100.0), 25.0, 800.0);
}

void DesignCanvas::setGridVisible(bool on)
{
    m_gridVisible = on;
    update();
}

void DesignCanvas::setGridSize(Micrometres grid)
{
    // The grid is never finer than 100 µm.
    m_grid = std::max(100, grid);
    update();
}

QPointF DesignCanvas::toWidget(Micrometres x, Micrometres y) const
{
    return {RulerSize + Padding + x * scale(), RulerSize + Padding + y * scale()};
}

// The inverse of toWidget, giving fractional micrometres.
QPointF DesignCanvas::toLabel(const QPointF& point) const
{
    return {(point.x() - RulerSize - Padding) / scale(),
            (point.y() - RulerSize - Padding) / scale()};
}

// The rectangle the element covers after its rotation, in micrometres.
QRect DesignCanvas::outline(const ReportElement& e)
{
    return ObjectRotation::footprint(QRect(e.left, e.top, e.width, e.height), e.rotation);
}

QRectF DesignCanvas::elementRect(const ReportElement& e) const
{
    // What the element covers turned: its handles and hit area follow the drawn element.
    const QRect r = outline(e);
    const QPointF topLeft = toWidget(r.left(), r.top());
    return {topLeft, QSizeF(r.width() * scale(), r.height() * scale())};
}

QList<std::pair<QRectF, DesignCanvas::Handle>> DesignCanvas::handles(const ReportElement& e) const
{
    // Eight handles clockwise from the top-left corner. Each flag set names the edges the handle
    // moves, in the order left, top, right, bottom, so a corner moves two edges and a side handle
    // one.
    const QRectF r = elementRect(e);
    const double h = HandleSize;
    auto at = [h](double x, double y) { return QRectF(x - h / 2, y - h / 2, h, h); };
    const double cx = r.center().x(), cy = r.center().y();
    return {
        {at(r.left(), r.top()), {true, true, false, false}},
        {at(cx, r.top()), {false, true, false, false}},
        {at(r.right(), r.top()), {false, true, true, false}},
        {at(r.right(), cy), {false, false, true, false}},
        {at(r.right(), r.bottom()), {false, false, true, true}},
        {at(cx, r.bottom()), {false, false, false, true}},
        {at(r.left(), r.bottom()), {true, false, false, true}},
        {at(r.left(), cy), {true, false, false, false}},
    };
}

// The 3 px slack lets hair-thin elements be picked; no hit gives an empty name.
QString DesignCanvas::elementAt(const QPointF& point) const
{
    const QList<ReportElement>& elements = m_document.elements();
    // Topmost first: the last drawn wins.
    for (qsizetype i = elements.size() - 1; i >= 0; --i)
        if (elementRect(elements[i]).adjusted(-3, -3, 3, 3).contains(point))
            return elements[i].name;
    return {};
}

void DesignCanvas::relayout()
{
    const ReportLayout& layout = m_document.layout();
    // The widget is sized to the label's far corner plus padding and one pixel, so it grows and
    // shrinks with zoom.
    const QPointF corner = toWidget(layout.columns.width, layout.band(BandKind::Detail).height);
    setFixedSize(static_cast<int>(corner.x()) + Padding + 1,
                 static_cast<int>(corner.y()) + Padding + 1);
}

// Builds the preview from one made-up row. Each field named by an element becomes one text column
// of that row, and the value put in it depends on the kinds of element that read it.
void DesignCanvas::rebuildPage()
{
    const ReportLayout label = labelOnly(m_document.layout());
    QList<DataField> fields;
    QStringList values;
    QList<bool> sampled; // the field feeds a barcode and shows its sample code
    for (const ReportElement& e : m_document.elements()) {
        if (e.fieldName.isEmpty())
            continue;
        const ElementKindInfo& kind = e.kindInfo();
        if (kind.isCheckMark) {
            // Check boxes show their mark, so the mark's style can be seen.
            if (std::none_of(fields.begin(), fields.end(),
                             [&](const DataField& f) { return f.name == e.fieldName; })) {
                // A check box's field gets the value Y, added only once per field.
                fields.append({e.fieldName, DataFieldType::Text, 1});
                values << QStringLiteral("Y");
            }
            continue;
        }
        if (kind.hasPicture)
            continue; // a picture from a field shows nothing until a row names its file
        const bool barcode = kind.isBarcode;
        const auto known = std::find_if(fields.begin(), fields.end(),
                                        [&](const DataField& f) { return f.name == e.fieldName; });
        if (known == fields.end()) {
            // A new field starts with the barcode's sample code or with the box's shortened field
            // name.
            fields.append({e.fieldName, DataFieldType::Text, 40});
            values << (barcode ? sampleCode(e) : shownFieldName(e));
            sampled << barcode;
        } else if (barcode) {
            // A barcode's sample replaces whatever a text box put there, so the barcode shows a
            // symbol whichever box comes first.
            values[known - fields.begin()] = sampleCode(e);
            sampled[known - fields.begin()] = true;
        } else if (!sampled[known - fields.begin()]) {
            // A field in several boxes shows the name that reads in the narrowest.
            const QString shown = shownFieldName(e);
            if (shown.size() < values[known - fields.begin()].size())
                values[known - fields.begin()] = shown;
        }
    }
    // The sample source and pipeline live only for this call. The pipeline builds its fields from
    // the sample, since it creates fields automatically by default, and buildNext fills m_page
    // with the single label.
    MemoryDataSource sample(fields, {values});
    DBPipeline pipeline;
    pipeline.setDataSource(&sample);
    PageBuilder builder(label, pipeline);
    m_page = Page{};
    builder.buildNext(m_page);
}

QString DesignCanvas::shownFieldName(const ReportElement& element) const
{
    // The name stands in for the value: it reads from its start, cut at the end with an
    // ellipsis when the box is too narrow, whatever the box's alignment (a right-aligned price
    // would otherwise show only the end of its field's name).
    const QFontMetricsF metrics(TextStyle::makeFont(element.font), this);
    // Room is the box width at 100% in pixels, less 2; a 12965 µm box at 96 dpi gives about 49 − 2
    // = 47 px. The zoom is not applied here.
    const double room = element.width / Units::MicrometresPerInch * logicalDpiX() - 2;
    return metrics.elidedText(element.fieldName, Qt::ElideRight, qMax(0.0, room));
}

Micrometres DesignCanvas::snap(Micrometres value) const
{
    // With snapping off, drags land on whole micrometres.
    return m_snap ? DesignEdits::snapped(value, m_grid) : value;
}

void DesignCanvas::paintRulers(QPainter& painter, const QRectF& label)
{
    const QColor face(0xf0, 0xf0, 0xf0);
    painter.fillRect(QRectF(0, 0, width(), RulerSize), face);
    painter.fillRect(QRectF(0, 0, RulerSize, height()), face);
    painter.setPen(QColor(0x80, 0x80, 0x80));
    painter.drawLine(QPointF(0, RulerSize - 0.5), QPointF(width(), RulerSize - 0.5));
    painter.drawLine(QPointF(RulerSize - 0.5, 0), QPointF(RulerSize - 0.5, height()));
    QFont font = painter.font();
    font.setPixelSize(9);
    painter.setFont(font);
    // Ticks count from the label's edge, not the widget's, so 0 sits at the label's corner. They
    // are 10 px every 10 mm, 7 px every 5 mm, and 4 px for each other millimetre.
    const double perMillimetre = scale() * Units::MicrometresPerMillimetre;
    // Numbers every 10 mm, or every 5 mm when there is room.
    const int numberEvery = perMillimetre >= 12 ? 5 : 10;
    // The number of whole millimetres from the label's edge to the widget's far edge.
    const int across = static_cast<int>((width() - label.left()) / perMillimetre);
    const int down = static_cast<int>((height() - label.top()) / perMillimetre);
    painter.setPen(Qt::black);
    for (int mm = 0; mm <= across; ++mm) {
        const double x = label.left() + mm * perMillimetre;
        const double tick = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 7 : 4);
        painter.drawLine(QPointF(x, RulerSize - tick), QPointF(x, RulerSize - 1));
        if (mm % numberEvery == 0)
            painter.drawText(QPointF(x + 2, 10), QString::number(mm));
    }
    for (int mm = 0; mm <= down; ++mm) {
        const double y = label.top() + mm * perMillimetre;
        const double tick = mm % 10 == 0 ? 10 : (mm % 5 == 0 ? 7 : 4);
        painter.drawLine(QPointF(RulerSize - tick, y), QPointF(RulerSize - 1, y));
        if (mm % numberEvery == 0)
            painter.drawText(QPointF(2, y + 10), QString::number(mm));
    }
    // The corner square is covered again and labelled with the unit.
    painter.fillRect(QRectF(0, 0, RulerSize, RulerSize), face);
    painter.drawText(QRectF(0, 0, RulerSize, RulerSize), Qt::AlignCenter, QStringLiteral("mm"));
}

void DesignCanvas::paintGrid(QPainter& painter, const QRectF& label)
{
    const double step = m_grid * scale();
    // A 1 mm grid at 96 dpi and 100% is about 3.8 px apart, so it is not drawn until the zoom
    // passes about 106%.
    if (step < 4)
        return;
    painter.setPen(QPen(QColor(0xb8, 0xc8, 0xe0), 1));
    // The half pixel keeps the dot on the far edge despite rounding in the summed steps.
    for (double y = label.top(); y <= label.bottom() + 0.5; y += step)
        for (double x = label.left(); x <= label.right() + 0.5; x += step)
            painter.drawPoint(QPointF(x, y));
}

void DesignCanvas::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), QColor(0xa0, 0xa0, 0xa0));
    const ReportLayout& layout = m_document.layout();
    const QRectF label(toWidget(0, 0),
                       toWidget(layout.columns.width, layout.band(BandKind::Detail).height));
    // A dark copy offset by 3 px lies under the white label as its shadow.
    painter.fillRect(label.translated(3, 3), QColor(0x70, 0x70, 0x70));
    painter.fillRect(label, Qt::white);
    if (m_gridVisible)
        paintGrid(painter, label);

    painter.save();
    painter.translate(label.topLeft());
    painter.setClipRect(QRectF(QPointF(0, 0), label.size()));
    // The page is drawn in the label's own coordinates and clipped to it. The last argument is
    // pixels per inch at this zoom, e.g. 192 at 96 dpi and 200%.
    PagePainter::paint(painter, m_page, scale() * Units::MicrometresPerInch);
    painter.restore();

    // Every element's box, so that empty boxes and bare barcodes can be found.
    const QStringList selection = m_document.selection();
    for (const ReportElement& e : m_document.elements()) {
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(QColor(0x90, 0x90, 0x90), 1, Qt::DotLine));
        painter.drawRect(elementRect(e));
    }
    // The column's outline: the label's edge.
    painter.setPen(QPen(QColor(0x20, 0x40, 0x90), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(label.adjusted(-0.5, -0.5, 0.5, 0.5));

    for (const QString& name : selection) {
        const ReportElement* e = m_document.element(name);
        if (!e)
            continue;
        painter.setPen(QPen(QColor(0x00, 0x60, 0xd0), 1, Qt::DashLine));
        painter.drawRect(elementRect(*e));
        painter.setPen(QColor(0x00, 0x40, 0xa0));
        // The first selected element's handles are filled blue, the others' white.
        painter.setBrush(name == selection.front() ? QColor(0x00, 0x60, 0xd0) : Qt::white);
        for (const auto& handle : handles(*e))
            painter.drawRect(handle.first);
    }
    if (m_drag == Drag::RubberBand) {
        painter.setPen(QPen(QColor(0x00, 0x60, 0xd0), 1, Qt::DashLine));
        painter.setBrush(QColor(0x00, 0x60, 0xd0, 40));
        painter.drawRect(QRectF(m_pressPoint, m_currentPoint).normalized());
    }
    // The rulers come last, so they lie over everything drawn before them.
    paintRulers(painter, label);
}

void DesignCanvas::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    setFocus();
    m_pressPoint = m_currentPoint = event->position();
    m_moved = false;
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    QStringList selection = m_document.selection();

    // Handles are only hit-tested when exactly one element is selected and Shift is up; each gets
    // 2 px of extra reach.
    if (selection.size() == 1 && !shift) {
        if (const ReportElement* e = m_document.element(selection.front())) {
            for (const auto& handle : handles(*e)) {
                if (handle.first.adjusted(-2, -2, 2, 2).contains(m_pressPoint)) {
                    m_drag = Drag::Resize;
                    m_handle = handle.second;
                    m_anchor = e->name;
                    // A resize works on one element, so only it is kept as the starting copy.
                    m_before = {*e};
                    return;
                }
            }
        }
    }

    const QString hit = elementAt(m_pressPoint);
    if (hit.isEmpty()) {
        // With Shift the rubber band adds to the current selection; without it, it starts from
        // none.
        m_selectionBefore = shift ? selection : QStringList();
        if (!shift)
            m_document.setSelection({});
        m_drag = Drag::RubberBand;
        update();
        return;
    }
    // Shift-click toggles the element in or out of the selection and starts no drag.
    if (shift) {
        if (selection.contains(hit))
            selection.removeAll(hit);
        else
            selection << hit;
        m_document.setSelection(selection);
        m_drag = Drag::None;
        return;
    }
    // Pressing an element that is already selected keeps the whole selection, so a group moves
    // together.
    if (!selection.contains(hit))
        m_document.setSelection({hit});
    m_drag = Drag::Move;
    m_anchor = hit;
    m_before = m_document.selectedElements();
}

void DesignCanvas::dragTo(const QPointF& point)
{
    const double s = scale();
    // Offsets are measured from the press point and applied to m_before each time, so rounding
    // never builds up over a drag.
    const auto dx = static_cast<Micrometres>(std::lround((point.x() - m_pressPoint.x()) / s));
    const auto dy = static_cast<Micrometres>(std::lround((point.y() - m_pressPoint.y()) / s));
    QList<ReportElement> live = m_before;
    if (m_drag == Drag::Move) {
        // The pressed element's corner lands on the grid; the others keep their distance to it.
        const auto anchor =
            std::find_if(m_before.begin(), m_before.end(),
                         [&](const ReportElement& e) { return e.name == m_anchor; });
        const ReportElement& a = anchor != m_before.end() ? *anchor : m_before.front();
        // The move is the anchor's snapped position less its old one, and that same move is then
        // applied to every element.
        Micrometres moveX = snap(a.left + dx) - a.left;
        Micrometres moveY = snap(a.top + dy) - a.top;
        // No element goes past the label's left or top edge (templates hold no negative
        // positions).
        for (const ReportElement& e : m_before) {
            // The move is limited by the element nearest each edge: elements at left 2000 and 500
            // dragged by −1000 move only −500.
            moveX = std::max(moveX, -e.left);
            moveY = std::max(moveY, -e.top);
        }
        for (ReportElement& e : live) {
            e.left += moveX;
            e.top += moveY;
        }
    } else {
        // The handles move the edges of the turned outline; the upright box follows about the
        // outline's centre.
        ReportElement& e = live.front();
        const QRect b = outline(m_before.front());
        Micrometres left = b.left(), top = b.top();
        Micrometres right = b.left() + b.width(), bottom = b.top() + b.height();
        // Each edge is clamped. Left and top stay between 0 and the opposite edge, and right and
        // bottom stay no less than left and top, so the box can shrink to zero but never turn
        // inside out.
        if (m_handle.left)
            left = std::clamp(snap(b.left() + dx), 0, right);
        if (m_handle.right)
            right = std::max(snap(right + dx), left);
        if (m_handle.top)
            top = std::clamp(snap(b.top() + dy), 0, bottom);
        if (m_handle.bottom)
            bottom = std::max(snap(bottom + dy), top);
        // A quarter turn swaps the sides about the same centre, either way.
        const QRect box =
            ObjectRotation::footprint(QRect(left, top, right - left, bottom - top), e.rotation);
        // Turned back through footprint, the outline gives the upright box, whose corner is kept
        // at or past 0.
        e.left = std::max(0, box.left());
        e.top = std::max(0, box.top());
        e.width = box.width();
        e.height = box.height();
    }
    // The elements are replaced on every move, so the drag shows live; the change is committed
    // only once, on release.
    m_document.replaceElements(live);
}

void DesignCanvas::mouseMoveEvent(QMouseEvent* event)
{
    m_currentPoint = event->position();
    // Mouse tracking is off, so move events arrive only while a button is held.
    if (m_drag == Drag::Move || m_drag == Drag::Resize) {
        // A click that wobbles a pixel is not a move.
        if (!m_moved &&
            (m_currentPoint - m_pressPoint).manhattanLength() < QApplication::startDragDistance())
            return;
        // Once past the drag distance, the drag stays live even if the mouse returns near the
        // press point.
        m_moved = true;
        dragTo(m_currentPoint);
    } else if (m_drag == Drag::RubberBand) {
        const QRectF band = QRectF(m_pressPoint, m_currentPoint).normalized();
        // The selection is rebuilt from the pre-press selection on every move, so elements the
        // band no longer touches drop out again.
        QStringList selection = m_selectionBefore;
        for (const ReportElement& e : m_document.elements())
            if (band.intersects(elementRect(e).adjusted(-1, -1, 1, 1)) &&
                !selection.contains(e.name))
                selection << e.name;
        m_document.setSelection(selection);
        update();
    }
}

void DesignCanvas::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton)
        return;
    // A click that never moved commits nothing.
    if ((m_drag == Drag::Move || m_drag == Drag::Resize) && m_moved) {
        dragTo(event->position());
        m_document.commitDrag(
            m_drag == Drag::Move ? QStringLiteral("Move") : QStringLiteral("Resize"), m_before);
    } else if (m_drag == Drag::RubberBand) {
        // The release point is applied once more to the rubber band before the drag state is
        // reset.
        mouseMoveEvent(event);
    }
    m_drag = Drag::None;
    m_moved = false;
    m_before.clear();
    update();
}

void DesignCanvas::nudgeSelection(int dx, int dy, bool resize, bool fine)
{
    const QList<ReportElement> selected = m_document.selectedElements();
    if (selected.isEmpty())
        return;
    // Each key press is one named change over all selected elements; the step size and snapping
    // are left to DesignEdits.
    if (resize)
        m_document.changeElements(QStringLiteral("Resize"),
                                  DesignEdits::resized(selected, dx, dy, m_grid, m_snap, fine));
    else
        m_document.changeElements(QStringLiteral("Move"),
                                  DesignEdits::nudged(selected, dx, dy, m_grid, m_snap, fine));
}

void DesignCanvas::keyPressEvent(QKeyEvent* event)
{
    // Shift turns the arrows into resizing and Ctrl asks for a fine step; any other key goes to
    // QWidget.
    const bool resize = event->modifiers() & Qt::ShiftModifier;
    const bool fine = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Left:
        nudgeSelection(-1, 0, resize, fine);
        break;
    case Qt::Key_Right:
        nudgeSelection(1, 0, resize, fine);
        break;
    case Qt::Key_Up:
        nudgeSelection(0, -1, resize, fine);
        break;
    case Qt::Key_Down:
        nudgeSelection(0, 1, resize, fine);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void DesignCanvas::wheelEvent(QWheelEvent* event)
{
    // Ctrl+wheel zooms in steps of a quarter; the plain wheel scrolls.
    if (!(event->modifiers() & Qt::ControlModifier) || event->angleDelta().y() == 0) {
        QWidget::wheelEvent(event);
        return;
    }
    // 0.8 is the inverse of 1.25, so a step in and back out returns to the start (100 → 125 →
    // 100); near the limits the clamp stops it, e.g. 25 × 0.8 = 20 becomes 25.
    const double factor = event->angleDelta().y() > 0 ? 1.25 : 0.8;
    setZoomPercent(std::round(m_zoom * factor));
    event->accept();
}

} // namespace shelvix::report
