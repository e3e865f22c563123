#pragma once

#include <QString>

namespace shelvix::platform {

// Converts a text to an integer strictly: optional leading blanks, an optional sign, then decimal
// digits (or hexadecimal after "$", "0x" or "0X") and nothing else, within the 32-bit range.
// Anything else, the empty text included, raises "'<text>' is not a valid integer value".
int toIntegerStrict(const QString& text);

} // namespace shelvix::platform
