#pragma once

#include <QImage>
#include <QString>

namespace shelvix::test {

// The independent barcode readers the tests check our codes with: zbarimg (linear codes and QR
// Code), dmtxread (Data Matrix) and zxing-cpp's Python binding (PDF417, GS1 DataBar...).
namespace BarcodeReaders {

// The path of an installed program; a missing one fails the calling test with how to install it.
QString programPath(const QString& program);

// What the reader ("zbarimg", "dmtxread" or "zxing") decodes from the image: zbarimg's
// "TYPE:data" lines, dmtxread's data, zxing's "FORMAT:data"; empty when it finds nothing.
// workFolder holds the reader's input files.
QString decode(const QString& reader, const QImage& image, const QString& workFolder);

} // namespace BarcodeReaders

} // namespace shelvix::test
