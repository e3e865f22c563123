#pragma once

#include <QString>

namespace shelvix::report {

// The font of a text element or of a barcode's digits.
struct FontSettings
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSettings&) const = default;
};

} // namespace shelvix::report
