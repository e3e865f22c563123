#pragma once

#include <QString>
#include <vector>

namespace shelvix::report {

// An encoded barcode in module units, ready to be placed in any box: the layout scales it to the
// element's module width (narrower when the box is too small) and the box's height.
struct BarcodeSymbol
{
    // A dark rectangle. x and width are in modules from the left edge of the leading quiet zone.
    // For linear symbols y and height are fractions of the bars' height (0 to 1); for matrix
    // symbols they are modules from the top edge of the quiet zone.
    struct Bar
    {
        double x = 0;
        double y = 0;
        double width = 0;
        double height = 0;
        bool guard = false; // reaches down between the digits (EAN and UPC guard bars)
    };
    // A run of human-readable text under the bars, centred on [x, x + width] (modules).
    struct Text
    {
        double x = 0;
        double width = 0;
        QString text;
    };

    double width = 0;    // modules, the quiet zones included
    double height = 1;   // modules for matrix symbols (quiet zones included); 1 for linear ones
    bool matrix = false; // square modules, centred in the box, no text
    std::vector<Bar> bars;
    std::vector<Text> texts;
};

} // namespace shelvix::report
