#pragma once

#include "report/barcode/BarcodeSymbol.h"
#include "report/layout/DrawObject.h"
#include "report/model/Micrometres.h"

#include <QRect>
#include <vector>

namespace shelvix::report {

// Places an encoded symbol in a barcode element's box as Fill bars and Text runs.
//
// The module is the element's module width, narrowed when the symbol (its quiet zones included)
// does not fit the box, and the symbol is centred, so the quiet zones stay clear inside the box.
// Linear bars take the box's height less a line of digits (at least a third of the box); matrix
// symbols keep square modules and are centred both ways. Dark modules that touch along a row
// become one rectangle, and a 2-D symbol's runs that continue straight down merge too.
namespace BarcodePlacement {

struct Target
{
    QRect box;
    Micrometres moduleWidth = 330;
    Micrometres digitHeight = 0; // 0: no human-readable text
    DrawObject prototype;        // element, record and colour of every object placed
    qint16 digitStyle = -1;
};

void place(const BarcodeSymbol& symbol, const Target& target, std::vector<DrawObject>& objects);

} // namespace BarcodePlacement

} // namespace shelvix::report
