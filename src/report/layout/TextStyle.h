#pragma once

#include "FontSpec.h"
#include "ReportElement.h"

#include <QFont>
#include <QRgb>

// A resolved text style of a page: font, colour and alignment of text runs.
struct TextStyle
{
    FontSpec spec;
    QFont font;
    QRgb colour = 0xff000000;
    TextAlignment alignment = TextAlignment::Left;

    static QFont makeFont(const FontSpec& spec);
};
