#pragma once

#include "report/layout/Page.h"

#include <QImage>
#include <functional>

class QPainter;

namespace shelvix::report {

// Draws a laid-out page on any painter: preview, printer, PDF, images, SVG. The painter's origin
// is the paper's top-left corner and its unit one device dot at the device's resolution; fonts
// are sized in points for that resolution, so every device prints the same page.
namespace PagePainter {

void paint(QPainter& painter, const Page& page);
// The same with an explicit resolution (dots per inch) for devices that report none.
void paint(QPainter& painter, const Page& page, double dpi);

// The image to draw for a raster picture in a box (micrometres): a device that embeds pictures
// may give a smaller one. The same picture in the same box should get the same (shared) image,
// so a PDF embeds it once.
using RasterPicture = std::function<QImage(const PagePicture& picture, const QRect& box)>;
void paint(QPainter& painter, const Page& page, double dpi, const RasterPicture& raster);

} // namespace PagePainter

} // namespace shelvix::report
