#pragma once

#include "report/model/Micrometres.h"
#include "report/model/Rotation.h"

#include <QRect>
#include <QRgb>
#include <QString>

namespace shelvix::report {

// One drawing object of a laid-out page. Boxes are in micrometres from the paper's top-left
// corner. Every output reads these objects: the painter, and the HTML, RTF, spreadsheet and text
// exports. Plain rectangles stay Fill and Frame objects, which every export knows. The objects of
// a turned element are laid out upright in the element's box and carry its rotation about the
// box's centre (pivot), which each device applies (ObjectRotation has the geometry).
struct DrawObject
{
    enum class Kind : quint8
    {
        Text,      // a single-line text run in its box, clipped to the box
        Fill,      // a filled rectangle: a background or a bar
        Line,      // a line from the box's top-left to its bottom-right corner
        Frame,     // the outline of a rectangle
        Barcode,   // marks a barcode's box and data; its bars and digits follow as Fill and Text
        Shape,     // a rounded rectangle or an ellipse: filled with colour when pen is 0, else
                   // its outline
        Picture,   // picture number `picture` of the page's pictures, stretched to the box
        CheckMark, // the mark of a ticked check box in its box: text is "cross" or "tick"
    };
    enum class ShapeKind : quint8
    {
        RoundedRectangle,
        Ellipse
    };

    Kind kind = Kind::Text;
    qint16 style = -1;   // text style, for Text
    qint16 element = -1; // the element's position in its band
    qint64 record = -1;  // the pipeline row (from 0) that the label shows, -1 outside detail
    qint32 copy = 0;     // which copy of the row's label (copies of each label), from 0
    QRect box;
    Rotation rotation = Rotation::None; // the element's turn, about pivot
    QPoint pivot;                       // the centre of the element's box, for a turned object
    QRgb colour = 0xff000000;
    Micrometres pen = 0;
    ShapeKind shape = ShapeKind::RoundedRectangle;
    Micrometres radius = 0; // corner radius of a rounded rectangle
    qint32 picture = -1;
    QString text;
};

} // namespace shelvix::report
