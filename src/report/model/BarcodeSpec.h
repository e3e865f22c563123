#pragma once

#include "Micrometres.h"

#include <QString>

// The settings of a barcode element. Only EAN-13 is drawn by the engine today.
struct BarcodeSpec
{
    QString symbology = QStringLiteral("EAN-13");
    Micrometres barWidth = 330;    // narrow module
    int wideToNarrowRatio = 76200; // kept as stored; EAN-13 has no wide bars
    bool humanReadable = true;
    bool autoSize = false;

    bool operator==(const BarcodeSpec&) const = default;
};
