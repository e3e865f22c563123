#pragma once

#include <QByteArray>
#include <QImage>

namespace shelvix::report {

// A black-and-white image as a ZPL graphic field (^GF): one bit a printer dot, a set bit prints.
// The rows are written in the printer's ASCII hex compression: runs of one hex digit as a count
// letter, a row ending in white as ',', a row like the one before as ':', so a picture or a
// barcode of long runs stays a fraction of its plain hex size.
namespace ZplGraphicField {

// The dots of an image: a pixel prints where it is darker than half grey and not transparent.
// Pictures are dithered to black and white before this (see fromPicture).
QImage toDots(const QImage& image);

// The field command for a one-bit image (QImage::Format_Mono, white 0, black 1 — as toDots
// gives): "^GFA,<bytes>,<bytes>,<bytes a row>,<data>". The caller places it with ^FO and ends
// the field with ^FS.
QByteArray command(const QImage& dots);

// One row of hex digits compressed as the printer reads them.
QByteArray compressRow(const QByteArray& hexRow);

} // namespace ZplGraphicField

} // namespace shelvix::report
