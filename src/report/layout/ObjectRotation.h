#pragma once

#include "report/layout/DrawObject.h"

#include <QRect>
#include <QTransform>

namespace shelvix::report {

// The geometry of turned elements and their drawing objects: a quarter turn maps a box to a box,
// so every device can place a turned object exactly.
namespace ObjectRotation {

// The centre of an element's box, the point it turns about.
QPoint pivotOf(const QRect& box);
// A box turned clockwise about a point.
QRect turned(const QRect& box, Rotation rotation, QPoint pivot);
// An element's box turned about its own centre: what the turned element covers.
QRect footprint(const QRect& box, Rotation rotation);
// What the object covers on the page: its box turned with its element.
QRect pageBox(const DrawObject& object);
// The transform from the upright object's coordinates to the page's, for a painter whose unit
// is scale device dots per micrometre.
QTransform transform(const DrawObject& object, double scale);
// The object as it lies on the page when turning it changes nothing but its box (fills, frames,
// lines and the shapes that look the same turned a quarter): the turned box, not turned.
DrawObject flattened(const DrawObject& object);

} // namespace ObjectRotation

} // namespace shelvix::report
