#include "report/layout/ObjectRotation.h"

namespace shelvix::report {

namespace ObjectRotation {

QPoint pivotOf(const QRect& box)
{
    return QPoint(box.left() + box.width() / 2, box.top() + box.height() / 2);
}

QRect turned(const QRect& box, Rotation rotation, QPoint pivot)
{
    // QRect's right and bottom are inclusive: the far edges are left + width and top + height.
    const int cx = pivot.x();
    const int cy = pivot.y();
    const int right = box.left() + box.width();
    const int bottom = box.top() + box.height();
    switch (rotation) {
    case Rotation::None:
        break;
    case Rotation::Quarter: // (x, y) about the pivot goes to (-y, x)
        return QRect(cx + cy - bottom, cy + box.left() - cx, box.height(), box.width());
    case Rotation::Half:
        return QRect(2 * cx - right, 2 * cy - bottom, box.width(), box.height());
    case Rotation::ThreeQuarters: // (x, y) goes to (y, -x)
        return QRect(cx + box.top() - cy, cy + cx - right, box.height(), box.width());
    }
    return box;
}

QRect footprint(const QRect& box, Rotation rotation)
{
    // About the exact centre: a half turn leaves the box where it is, and a quarter turn back
    // gives the box again (to a micrometre when the sides differ by an odd length).
    if (!Rotations::swapsSides(rotation))
        return box;
    return QRect((2 * box.left() + box.width() - box.height()) / 2,
                 (2 * box.top() + box.height() - box.width()) / 2, box.height(), box.width());
}

QRect pageBox(const DrawObject& object)
{
    return turned(object.box, object.rotation, object.pivot);
}

QTransform transform(const DrawObject& object, double scale)
{
    QTransform t;
    if (object.rotation == Rotation::None)
        return t;
    const double x = object.pivot.x() * scale;
    const double y = object.pivot.y() * scale;
    t.translate(x, y);
    t.rotate(Rotations::degrees(object.rotation));
    t.translate(-x, -y);
    return t;
}

DrawObject flattened(const DrawObject& object)
{
    DrawObject flat = object;
    flat.box = pageBox(object);
    flat.rotation = Rotation::None;
    return flat;
}

} // namespace ObjectRotation

} // namespace shelvix::report
