#pragma once

#include <QList>
#include <QPointF>
#include <memory>
#include <vector>

namespace shelvix::report {

// A line of text shaped in one font for one resolution: the font's glyphs and where each goes,
// in device dots from the top-left corner of the line. Plain data, so that a page can be shaped
// on the thread that lays it out and drawn on another, which draws with fonts of its own.
struct ShapedText
{
    QList<quint32> glyphs;
    QList<QPointF> positions;
    double advance = 0; // from the start of the text to where the next one would go
    double ascent = 0;  // of the line: the baseline's distance below its top
};

// A page's texts shaped for a resolution, by the position of their objects on the page; empty
// for the other objects and for texts to be shaped where they are drawn.
struct PageTexts
{
    double dpi = 0;
    std::vector<std::shared_ptr<const ShapedText>> byObject;
};

} // namespace shelvix::report
