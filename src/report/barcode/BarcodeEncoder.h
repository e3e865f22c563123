#pragma once

#include "report/barcode/BarcodeSymbol.h"
#include "report/model/BarcodeSettings.h"

#include <QString>
#include <memory>

namespace shelvix::report {

// What encoding a barcode's data gives: the symbol, or why the data cannot be drawn.
struct BarcodeEncoding
{
    std::shared_ptr<const BarcodeSymbol> symbol; // null when the data is refused
    QString problem; // e.g. "EAN-8 needs 7 or 8 digits"; empty when there is a symbol

    explicit operator bool() const { return symbol != nullptr; }
};

// The one way data becomes a barcode, for print, every export device and the designer. EAN-13 is
// encoded by our own encoder (13 digits as stored, the check digit not corrected); every other
// symbology of the Symbology table through zint, after the checks that keep the printed code
// equal to the stored data (lengths, check digits, characters). Refused data has no symbol, so
// the barcode's box stays empty while the rest of the label prints.
namespace BarcodeEncoder {

BarcodeEncoding encode(const BarcodeSettings& settings, const QString& data);

} // namespace BarcodeEncoder

} // namespace shelvix::report
