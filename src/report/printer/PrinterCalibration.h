#pragma once

#include <QString>
#include <QTransform>

namespace shelvix::report {

// How one printer's output is corrected so labels land where the layout puts them: an offset
// (millimetres, right and down) and a scale (percent, across and down), both from the paper's
// top-left corner: a point x of the page prints at offset + scale·x. A printer whose feed slips
// by a millimetre over a sheet gets a scale; one whose first row sits low gets an offset.
struct PrinterCalibration
{
    static constexpr double MaxOffset = 10.0; // millimetres either way
    static constexpr double MinScale = 95.0;  // percent
    static constexpr double MaxScale = 105.0;

    double offsetX = 0; // millimetres to the right
    double offsetY = 0; // millimetres down
    double scaleX = 100;
    double scaleY = 100;

    bool isNone() const { return *this == PrinterCalibration{}; }

    // The first value that is out of its range (or not a number), as a sentence; empty when all
    // are within them.
    QString problem() const;
    // Raises AppError with that sentence.
    void check() const;

    // The correction on the page's micrometres (the coordinates of the drawing objects).
    QTransform transform() const;

    bool operator==(const PrinterCalibration&) const = default;
};

} // namespace shelvix::report
