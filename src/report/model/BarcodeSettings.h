#pragma once

#include "report/model/Micrometres.h"

#include <QString>

namespace shelvix::report {

// The settings of a barcode element. The symbology is one of the names of the Symbology table
// (report/barcode/Symbology.h); the template reader refuses any other.
struct BarcodeSettings
{
    QString symbology = QStringLiteral("EAN-13");
    Micrometres barWidth = 330;    // narrow module (2-D symbols: the square module's side)
    int wideToNarrowRatio = 76200; // kept as stored; the symbologies' own ratios apply
    bool humanReadable = true;
    bool autoSize = false;

    bool operator==(const BarcodeSettings&) const = default;
};

} // namespace shelvix::report
