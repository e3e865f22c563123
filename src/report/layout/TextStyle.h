#pragma once

#include "report/model/FontSettings.h"
#include "report/model/ReportElement.h"

#include <QFont>
#include <QRgb>

namespace shelvix::report {

// A resolved text style of a page: font, colour and alignment of text runs.
struct TextStyle
{
    FontSettings settings;
    QFont font;
    QRgb colour = 0xff000000;
    TextAlignment alignment = TextAlignment::Left;

    static QFont makeFont(const FontSettings& settings);
};

} // namespace shelvix::report
