#include "report/devices/ZplGraphicField.h"

namespace shelvix::report {

namespace ZplGraphicField {

namespace {

// The count letters of the compression: G..Y for 1..19, g..z for 20, 40 .. 400; a count is
// written as the sum of at most one of each kind, largest first.
void appendCount(QByteArray& out, int count)
{
    while (count >= 20) {
        const int twenties = qMin(count / 20, 20);
        out.append(static_cast<char>('f' + twenties));
        count -= twenties * 20;
    }
    if (count > 0)
        out.append(static_cast<char>('F' + count));
}

} // namespace

QImage toDots(const QImage& image)
{
    const QImage rgb = image.convertToFormat(QImage::Format_ARGB32);
    QImage dots(rgb.size(), QImage::Format_Mono);
    dots.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    dots.fill(0);
    for (int y = 0; y < rgb.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(rgb.constScanLine(y));
        for (int x = 0; x < rgb.width(); ++x)
            if (qAlpha(line[x]) >= 128 && qGray(line[x]) < 128)
                dots.setPixel(x, y, 1);
    }
    return dots;
}

QByteArray compressRow(const QByteArray& hexRow)
{
    // Trailing white becomes ',' (the rest of the row is 0).
    qsizetype end = hexRow.size();
    while (end > 0 && hexRow[end - 1] == '0')
        --end;
    QByteArray out;
    for (qsizetype i = 0; i < end;) {
        qsizetype run = 1;
        while (i + run < end && hexRow[i + run] == hexRow[i])
            ++run;
        if (run > 1)
            appendCount(out, static_cast<int>(run));
        out.append(hexRow[i]);
        i += run;
    }
    if (end < hexRow.size())
        out.append(',');
    return out;
}

QByteArray command(const QImage& dots)
{
    const int bytesPerRow = (dots.width() + 7) / 8;
    const qsizetype total = static_cast<qsizetype>(bytesPerRow) * dots.height();
    // The colour table says which index prints; toDots makes index 1 black.
    const bool oneIsBlack = dots.colorCount() < 2 || qGray(dots.color(1)) < qGray(dots.color(0));
    QByteArray data;
    QByteArray previous;
    for (int y = 0; y < dots.height(); ++y) {
        const uchar* line = dots.constScanLine(y);
        QByteArray bytes(bytesPerRow, '\0');
        for (int b = 0; b < bytesPerRow; ++b) {
            uchar value = oneIsBlack ? line[b] : static_cast<uchar>(~line[b]);
            // Bits past the image's width stay white.
            const int spare = (b + 1) * 8 - dots.width();
            if (spare > 0)
                value &= static_cast<uchar>(0xff << spare);
            bytes[b] = static_cast<char>(value);
        }
        const QByteArray hex = bytes.toHex().toUpper();
        if (y > 0 && hex == previous)
            data.append(':');
        else
            data.append(compressRow(hex));
        previous = hex;
    }
    QByteArray out = "^GFA,";
    out += QByteArray::number(total) + ',' + QByteArray::number(total) + ',' +
           QByteArray::number(bytesPerRow) + ',';
    out += data;
    return out;
}

} // namespace ZplGraphicField

} // namespace shelvix::report
