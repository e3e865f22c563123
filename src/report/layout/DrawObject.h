#pragma once

#include "report/model/Micrometres.h"

#include <QRect>
#include <QRgb>
#include <QString>

namespace shelvix::report {

// One drawing object of a laid-out page. Boxes are in micrometres from the paper's top-left
// corner. Every output reads these objects: the painter, and the HTML, spreadsheet and text
// exports.
struct DrawObject
{
    enum class Kind : quint8
    {
        Text,    // a single-line text run in its box, clipped to the box
        Fill,    // a filled rectangle: a background or a bar
        Line,    // a line from the box's top-left to its bottom-right corner
        Frame,   // the outline of a rectangle
        Barcode, // marks a barcode's box and data; its bars and digits follow as Fill and Text
    };

    Kind kind = Kind::Text;
    qint16 style = -1;   // text style, for Text
    qint16 element = -1; // the element's position in its band
    qint64 record = -1;  // the pipeline row (from 0) that the label shows, -1 outside detail
    QRect box;
    QRgb colour = 0xff000000;
    Micrometres pen = 0;
    QString text;
};

} // namespace shelvix::report
