#pragma once

#include "report/layout/Page.h"
#include "report/model/ReportElement.h"

#include <QWidget>
#include <optional>

namespace shelvix::report {

class DesignDocument;

// The label at true scale (zoom 100 % is the label's real size on the screen): millimetre rulers
// along the top and left, the label's outline (one column of the detail band), the grid, and the
// elements drawn by the engine's own page painter. Elements are selected by click, shift-click
// and rubber band, moved and resized with the mouse (one undo step per drag) and with the arrow
// keys: arrows move, Shift+arrows resize, Ctrl gives fine steps.
class DesignCanvas : public QWidget
{
    Q_OBJECT

public:
    static constexpr int RulerSize = 22;
    static constexpr int Padding = 16;

    explicit DesignCanvas(DesignDocument& document, QWidget* parent = nullptr);

    double zoomPercent() const { return m_zoom; }
    void setZoomPercent(double percent);
    // The zoom at which the label fills a viewport of that size.
    double fitZoom(const QSize& viewport) const;
    // The field name the canvas shows for a field text element, as it fits the box.
    QString shownFieldName(const ReportElement& element) const;
    // The label as drawn: field texts show their names, barcodes their symbology's sample code.
    const Page& page() const { return m_page; }

    bool gridVisible() const { return m_gridVisible; }
    void setGridVisible(bool on);
    bool snapToGrid() const { return m_snap; }
    void setSnapToGrid(bool on) { m_snap = on; }
    Micrometres gridSize() const { return m_grid; }
    void setGridSize(Micrometres grid);

    // Widget position of a point of the label (micrometres from its top-left corner), and back.
    QPointF toWidget(Micrometres x, Micrometres y) const;
    QPointF toLabel(const QPointF& point) const;

    // Arrow-key handling: moves (or with resize, sizes) the selection by one step.
    void nudgeSelection(int dx, int dy, bool resize, bool fine);

signals:
    void zoomChanged(double percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    enum class Drag
    {
        None,
        Move,
        Resize,
        RubberBand
    };
    // Which edges a resize handle moves.
    struct Handle
    {
        bool left = false, top = false, right = false, bottom = false;
    };

    double scale() const; // pixels per micrometre
    // What the element covers on the label, turned (micrometres).
    static QRect outline(const ReportElement& e);
    QRectF elementRect(const ReportElement& e) const;
    QList<std::pair<QRectF, Handle>> handles(const ReportElement& e) const;
    QString elementAt(const QPointF& point) const;
    void relayout();
    void rebuildPage();
    void paintRulers(QPainter& painter, const QRectF& label);
    void paintGrid(QPainter& painter, const QRectF& label);
    void dragTo(const QPointF& point);
    Micrometres snap(Micrometres value) const;

    DesignDocument& m_document;
    double m_zoom = 200;
    bool m_gridVisible = true;
    bool m_snap = true;
    Micrometres m_grid = 1000;
    Page m_page;

    Drag m_drag = Drag::None;
    bool m_moved = false;
    QPointF m_pressPoint;
    QPointF m_currentPoint;
    QString m_anchor; // the element pressed
    Handle m_handle;
    QList<ReportElement> m_before; // the selection as the drag found it
    QStringList m_selectionBefore; // for a rubber band with Shift
};

} // namespace shelvix::report
