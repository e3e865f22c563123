#pragma once

#include <QStringView>

namespace shelvix::report {

// The printer's scalable font (font 0) and how a text is sized in it. The printer draws a
// character cell `height` dots high and scales its glyphs across by `width` / `height`; the
// advance widths here are the font's, measured from a renderer of the language, as fractions of
// the cell height at width = height.
namespace ZplFont {

struct Fitted
{
    int height = 0; // ^A0 height, dots
    int width = 0;  // ^A0 width, dots
    int top = 0;    // where the cell starts below the box's top, dots
};

// The advance of a text at a cell height of 1 (width = height).
double advance(QStringView text);

// The font for a text drawn at emDots (the label font's size in dots) in a box: the cell as high
// as the em (at most the box's height), narrowed across where the text would run past the box's
// width, so the text stays on its line inside its box as the label lays it out.
Fitted fit(QStringView text, double emDots, int boxWidth, int boxHeight);

} // namespace ZplFont

} // namespace shelvix::report
