#pragma once

#include <QImage>
#include <QRect>
#include <QString>

namespace shelvix::test {

// A page of a PDF (from 1) as poppler's pdftoppm draws it at a resolution, whole or only the
// part in `crop` (pixels from the page's corner); a failure of pdftoppm fails the test and gives
// a null image.
QImage rasterisedPdfPage(const QString& pdf, int dpi, int page = 1, QRect crop = {});

} // namespace shelvix::test
