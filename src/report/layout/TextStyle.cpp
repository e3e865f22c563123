/*
 * Builds the QFont for a resolved text style from a template's font settings.
 */
#include "report/layout/TextStyle.h"

namespace shelvix::report {

QFont TextStyle::makeFont(const FontSettings& settings)
{
    QFont font(settings.family);
    font.setPointSizeF(settings.pointSize);
    font.setBold(settings.bold);
    font.setItalic(settings.italic);
    font.setUnderline(settings.underline);
    // Kerning stays off so that TextFitter can measure a line as its words' widths plus blanks.
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}

} // namespace shelvix::report
