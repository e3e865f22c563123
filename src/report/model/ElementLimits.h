#pragma once

#include "report/model/Micrometres.h"

namespace shelvix::report {

// The smallest and largest value a setting takes.
template <typename T> struct Limits
{
    T minimum;
    T maximum;

    constexpr bool contains(T value) const { return value >= minimum && value <= maximum; }
};

// The ranges of an element's settings, shared by the template reader (which refuses a value
// outside them) and the designer's property panel (whose boxes take every value a template may
// hold, so showing an element never changes it).
namespace ElementLimits {

// Any length: a box's position and size, a pen, a corner radius (2 m, far beyond any paper).
inline constexpr Limits<Micrometres> Length{0, 2000000};
inline constexpr Limits<double> FontSize{1, 500};  // points, also shrink to fit's smallest size
inline constexpr Limits<int> LineSpacing{50, 400}; // percent of the font's line height
inline constexpr Limits<Micrometres> BarWidth{1, 10000}; // a barcode's narrow module
inline constexpr Limits<int> WideRatio{0, 10000000};     // as templates store it (76200 is 3:1)

} // namespace ElementLimits

} // namespace shelvix::report
