#pragma once

#include <QString>
#include <QStringView>

namespace shelvix::report {

// The printer's scalable font (font 0) and how a text is sized in it. The printer draws the font
// `height` dots high and scales its glyphs across by `width` / `height`; the advance widths here
// are the font's, measured from a renderer of the language, as fractions of `width`.
namespace ZplFont {

struct Fitted
{
    int height = 0;  // ^A0 height, dots
    int width = 0;   // ^A0 width, dots
    int advance = 0; // the text's width as printed, dots
    QString text;    // the text, cut where it would run past the box
};

// The advance of a text at a width of 1.
double advance(QStringView text);

// The font for a text drawn at emDots (the label font's size in dots) in a box: as high as the
// em, narrowed across (to half its height at most) where the text would run past the box's
// width, and cut where it still would, so it stays on its line inside its box.
Fitted fit(QStringView text, double emDots, int boxWidth);

} // namespace ZplFont

} // namespace shelvix::report
