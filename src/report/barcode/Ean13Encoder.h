#pragma once

#include <QString>
#include <QStringView>
#include <array>
#include <optional>

namespace shelvix::report {

// The modules of one EAN-13 symbol: 95 modules from the left guard to the right guard, and the
// 13 digits printed under it.
struct Ean13Symbol
{
    static constexpr int ModuleCount = 95;
    std::array<bool, ModuleCount> dark{};
    QString digits;

    // True for the modules of the three guard patterns, whose bars reach below the others.
    static bool isGuard(int module)
    {
        return module < 3 || (module >= 45 && module < 50) || module >= 92;
    }
};

// Encodes scan codes as EAN-13 for print, export and the designer. Exactly 13 digits are encoded
// as given, the last taken as the check digit even when it is not the check digit of the first
// twelve; anything else has no symbol, so its barcode box stays empty.
namespace Ean13Encoder {

std::optional<Ean13Symbol> encode(QStringView text);

// The check digit of twelve digits (for generating test and demo codes).
int checkDigit(QStringView twelveDigits);

} // namespace Ean13Encoder

} // namespace shelvix::report
