#pragma once

#include <QtGlobal>
#include <cmath>

namespace shelvix::report {

// Lengths of the report model: millimetres held as whole micrometres, as templates store them.
using Micrometres = qint32;

// Every conversion between the model's micrometres and the units around it (millimetres in the
// designer's boxes and the label sheets, inches and points of fonts and pages, device pixels at
// a resolution): written once here, so no other file divides by 1000 or 25.4 by hand.
namespace Units {

inline constexpr double MicrometresPerMillimetre = 1000.0;
inline constexpr double MicrometresPerInch = 25400.0;
inline constexpr double MicrometresPerPoint = 25400.0 / 72.0;

inline constexpr double toMillimetres(Micrometres value)
{
    return value / MicrometresPerMillimetre;
}

inline constexpr double toInches(Micrometres value)
{
    return value / MicrometresPerInch;
}

inline constexpr double toPoints(Micrometres value)
{
    return value / MicrometresPerPoint;
}

// Device units (dots) for a length at the given resolution in dots per inch.
inline constexpr double toDots(Micrometres value, double dpi)
{
    return value * dpi / MicrometresPerInch;
}

// The nearest whole micrometre of a length in another unit.
inline Micrometres rounded(double micrometres)
{
    return static_cast<Micrometres>(std::lround(micrometres));
}

inline Micrometres fromMillimetres(double millimetres)
{
    return rounded(millimetres * MicrometresPerMillimetre);
}

inline Micrometres fromInches(double inches)
{
    return rounded(inches * MicrometresPerInch);
}

inline Micrometres fromPoints(double points)
{
    return rounded(points * MicrometresPerPoint);
}

inline Micrometres fromDots(double dots, double dpi)
{
    return rounded(dots * MicrometresPerInch / dpi);
}

} // namespace Units

} // namespace shelvix::report
