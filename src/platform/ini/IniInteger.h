#pragma once

#include <QString>
#include <optional>

namespace shelvix::platform {

// Reads a settings value as a 32-bit integer: decimal with an optional sign, or hexadecimal after
// "0x"/"0X". Blanks around the number are allowed; anything else, or a value out of range, is not
// a number.
std::optional<int> parseIniInteger(const QString& text);

} // namespace shelvix::platform
