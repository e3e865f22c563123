#pragma once

#include <QString>

// The font of a text element or of a barcode's digits.
struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double pointSize = 10;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const FontSpec&) const = default;
};
