#pragma once

#include <QIcon>

namespace shelvix::report {

// The icons of the preview's toolbar: the desktop theme's, and where the theme has none, our own
// drawn in the same spirit (so a bare desktop still shows a recognisable toolbar).
namespace PreviewIcons {

enum class Glyph
{
    Print,
    Export,
    WholePage,
    PageWidth,
    ActualSize,
    FirstPage,
    PriorPage,
    NextPage,
    LastPage,
    Close
};

QIcon icon(Glyph glyph);

} // namespace PreviewIcons

} // namespace shelvix::report
