#pragma once

#include "report/model/ReportElement.h"

#include <QList>

namespace shelvix::report {

// The geometry of the designer's edits, on copies of elements: snapping to the grid, arrow-key
// nudges, alignment and spacing of a selection.
namespace DesignEdits {

enum class Align
{
    Left,
    HorizontalCentre,
    Right,
    Top,
    VerticalCentre,
    Bottom
};

// Fine steps of the arrow keys with the modifier held: a tenth of a millimetre.
inline constexpr Micrometres FineStep = 100;

// The grid line nearest to the value (the value itself without a grid).
Micrometres snapped(Micrometres value, Micrometres grid);

// The next grid line in the direction of the step (-1 or +1): a value on the grid moves one grid
// step, a value between lines moves to the neighbouring line.
Micrometres nextGridLine(Micrometres value, int direction, Micrometres grid);

// Moves the elements by an arrow key: dx, dy are -1, 0 or +1. With snapping each element's
// corner goes to the next grid line; fine moves go one fine step and ignore the grid.
QList<ReportElement> nudged(QList<ReportElement> elements, int dx, int dy, Micrometres grid,
                            bool snap, bool fine);
// The same for the size (the right and bottom edges), never below zero.
QList<ReportElement> resized(QList<ReportElement> elements, int dx, int dy, Micrometres grid,
                             bool snap, bool fine);

// Lines the elements up on the selection's bounding box.
QList<ReportElement> aligned(QList<ReportElement> elements, Align align);
// Spaces three or more elements evenly between the outermost two, across (horizontal) or down.
QList<ReportElement> distributed(QList<ReportElement> elements, Qt::Orientation orientation);

} // namespace DesignEdits

} // namespace shelvix::report
