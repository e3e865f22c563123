#include "TextStyle.h"

QFont TextStyle::makeFont(const FontSpec& spec)
{
    QFont font(spec.family);
    font.setPointSizeF(spec.pointSize);
    font.setBold(spec.bold);
    font.setItalic(spec.italic);
    font.setUnderline(spec.underline);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferAntialias);
    return font;
}
