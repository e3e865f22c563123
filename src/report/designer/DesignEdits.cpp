/*
 * Geometry helpers for the designer's edits. Each function takes the elements by value, changes
 * that copy and returns it, so the caller's list stays as it was. The grid arithmetic in snapped
 * and nextGridLine feeds the private stepped, which both nudged and resized use for one arrow-key
 * step on each axis. aligned and distributed work from the selection's bounding box and its sort
 * order. No function reads shared state.
 */
#include "report/designer/DesignEdits.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace shelvix::report {

namespace DesignEdits {

// Rounds to the nearest multiple of the grid with lround, so halves round away from zero: 1500 on
// a 1000 grid gives 2000, and -1500 gives -2000. A grid of zero or less returns the value
// unchanged.
Micrometres snapped(Micrometres value, Micrometres grid)
{
    if (grid <= 0)
        return value;
    return static_cast<Micrometres>(std::lround(static_cast<double>(value) / grid) * grid);
}

Micrometres nextGridLine(Micrometres value, int direction, Micrometres grid)
{
    if (grid <= 0 || direction == 0)
        return value;
    const double lines = static_cast<double>(value) / grid;
    // Steps past the current line: value 2000, grid 1000, +1 gives floor(2)+1 = 3, so 3000; value
    // 2300 gives floor(2.3)+1 = 3, also 3000; with -1, 2300 gives ceil(2.3)-1 = 2, so 2000.
    const double line = direction > 0 ? std::floor(lines) + 1 : std::ceil(lines) - 1;
    return static_cast<Micrometres>(line * grid);
}

namespace {

// One arrow-key step along one axis. A fine step wins over snapping. Without snapping the step is
// one grid size, or 1000 micrometres when there is no grid: 2300 with grid 1000, no snap and -1
// gives 1300.
Micrometres stepped(Micrometres value, int direction, Micrometres grid, bool snap, bool fine)
{
    if (direction == 0)
        return value;
    if (fine)
        return value + direction * FineStep;
    if (snap && grid > 0)
        return nextGridLine(value, direction, grid);
    return value + direction * (grid > 0 ? grid : 1000);
}

} // namespace

QList<ReportElement> nudged(QList<ReportElement> elements, int dx, int dy, Micrometres grid,
                            bool snap, bool fine)
{
    // Elements stay on the label's side of its left and top edges (templates hold no negative
    // positions).
    for (ReportElement& e : elements) {
        // Clamped after the step, so a nudge left from 300 with a 1000 step lands on 0 rather than
        // -700.
        e.left = std::max(0, stepped(e.left, dx, grid, snap, fine));
        e.top = std::max(0, stepped(e.top, dy, grid, snap, fine));
    }
    return elements;
}

QList<ReportElement> resized(QList<ReportElement> elements, int dx, int dy, Micrometres grid,
                             bool snap, bool fine)
{
    for (ReportElement& e : elements) {
        // Steps the right or bottom edge rather than the size, so with snapping the far edge lands
        // on a grid line: left 500, width 1200, grid 1000 and +1 move the edge from 1700 to 2000,
        // giving width 1500. Shrinking past the left edge leaves width 0.
        e.width = std::max(0, stepped(e.left + e.width, dx, grid, snap, fine) - e.left);
        e.height = std::max(0, stepped(e.top + e.height, dy, grid, snap, fine) - e.top);
    }
    return elements;
}

QList<ReportElement> aligned(QList<ReportElement> elements, Align align)
{
    // With fewer than two elements there is nothing to align against, and the list comes back
    // unchanged.
    if (elements.size() < 2)
        return elements;
    // Bounding box of the whole selection, seeded from the first element; each element then moves
    // to one of its sides or its centre.
    Micrometres left = elements[0].left, top = elements[0].top;
    Micrometres right = left + elements[0].width, bottom = top + elements[0].height;
    for (const ReportElement& e : elements) {
        left = std::min(left, e.left);
        top = std::min(top, e.top);
        right = std::max(right, e.left + e.width);
        bottom = std::max(bottom, e.top + e.height);
    }
    for (ReportElement& e : elements) {
        switch (align) {
        case Align::Left:
            e.left = left;
            break;
        case Align::HorizontalCentre:
            // Integer division: a box of 0 to 1000 and width 301 give (1000 - 301) / 2 = 349.
            e.left = (left + right - e.width) / 2;
            break;
        case Align::Right:
            e.left = right - e.width;
            break;
        case Align::Top:
            e.top = top;
            break;
        case Align::VerticalCentre:
            e.top = (top + bottom - e.height) / 2;
            break;
        case Align::Bottom:
            e.top = bottom - e.height;
            break;
        }
    }
    return elements;
}

QList<ReportElement> distributed(QList<ReportElement> elements, Qt::Orientation orientation)
{
    // With two elements there is no middle element to space, so only three or more are changed.
    if (elements.size() < 3)
        return elements;
    const bool across = orientation == Qt::Horizontal;
    auto start = [across](ReportElement& e) -> Micrometres& { return across ? e.left : e.top; };
    auto length = [across](const ReportElement& e) { return across ? e.width : e.height; };
    // Sorts indices rather than elements, so the returned list keeps the caller's order;
    // stable_sort keeps elements with equal starts in list order.
    QList<int> order(elements.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&](int a, int b) { return start(elements[a]) < start(elements[b]); });
    ReportElement& first = elements[order.front()];
    ReportElement& last = elements[order.back()];
    // The outermost two do not move. The free space from the first's far edge to the last's start,
    // less the middle lengths, splits into count - 1 gaps: first 0..1000, last at 9000 and two
    // middles of 1000 give (9000 - 1000 - 2000) / 3 = 2000, so the middles start at 3000 and 6000.
    const Micrometres from = start(first) + length(first);
    const Micrometres to = start(last);
    qint64 inner = 0;
    for (int i = 1; i + 1 < order.size(); ++i)
        inner += length(elements[order[i]]);
    const double gap = static_cast<double>(to - from - inner) / (order.size() - 1);
    // The position accumulates as a double and is rounded only per element, so rounding does not
    // add up along the row.
    double position = from + gap;
    for (int i = 1; i + 1 < order.size(); ++i) {
        ReportElement& e = elements[order[i]];
        start(e) = static_cast<Micrometres>(std::lround(position));
        position += length(e) + gap;
    }
    return elements;
}

} // namespace DesignEdits

} // namespace shelvix::report
