#pragma once

#include <QtGlobal>

namespace shelvix::report {

// Lengths of the report model: millimetres held as whole micrometres, as templates store them.
using Micrometres = qint32;

namespace Units {

inline constexpr double MicrometresPerInch = 25400.0;
inline constexpr double MicrometresPerPoint = 25400.0 / 72.0;

inline constexpr double toMillimetres(Micrometres value)
{
    return value / 1000.0;
}

// Device units (dots) for a length at the given resolution in dots per inch.
inline constexpr double toDots(Micrometres value, double dpi)
{
    return value * dpi / MicrometresPerInch;
}

} // namespace Units

} // namespace shelvix::report
