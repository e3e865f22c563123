#pragma once

#include <QString>

namespace shelvix::test {

// Independent barcode readers run on a PNG file, each giving what it read, trimmed, one symbol a
// line, or an empty text when it found no symbol: zbarimg (linear codes and QR Code, as
// "EAN-13:5901234123457"), dmtxread (Data Matrix, the bare data) and zxing-cpp through its Python
// binding (PDF417 and GS1 DataBar, as "PDF417:data"). A reader that is missing fails the calling
// test with the package to install.
namespace BarcodeReader {

QString zbar(const QString& png);
QString dmtx(const QString& png);
QString zxing(const QString& png);
// What zbarimg read with the way each symbol lay, one symbol a line: "EAN-13:5901234123457 RIGHT"
// (UP: read left to right, RIGHT: top to bottom, DOWN: right to left, LEFT: bottom to top).
QString zbarOriented(const QString& png);
// The reader of that name: "zbarimg", "dmtxread" or "zxing".
QString read(const QString& reader, const QString& png);

} // namespace BarcodeReader

} // namespace shelvix::test
