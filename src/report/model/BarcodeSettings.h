#pragma once

#include "report/model/Micrometres.h"

#include <QString>

namespace shelvix::report {

// The settings of a barcode element. Only EAN-13 is drawn by the engine today.
struct BarcodeSettings
{
    QString symbology = QStringLiteral("EAN-13");
    Micrometres barWidth = 330;    // narrow module
    int wideToNarrowRatio = 76200; // kept as stored; EAN-13 has no wide bars
    bool humanReadable = true;
    bool autoSize = false;

    bool operator==(const BarcodeSettings&) const = default;
};

} // namespace shelvix::report
