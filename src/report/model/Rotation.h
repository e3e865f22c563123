#pragma once

#include <optional>

namespace shelvix::report {

// How an element is turned on its label: clockwise, in quarter turns, about the centre of its
// box. The box stays the upright element's box; the turned element covers the box turned about
// its centre (for a quarter turn, a box of swapped width and height about the same centre).
enum class Rotation : unsigned char
{
    None,
    Quarter,      // 90 degrees clockwise
    Half,         // 180 degrees
    ThreeQuarters // 270 degrees clockwise (90 anticlockwise)
};

namespace Rotations {

constexpr int degrees(Rotation rotation)
{
    return 90 * static_cast<int>(rotation);
}

// The rotation of an angle in degrees; nothing for an angle that is not a whole quarter turn
// from 0 to 270.
constexpr std::optional<Rotation> fromDegrees(int degrees)
{
    if (degrees < 0 || degrees > 270 || degrees % 90 != 0)
        return std::nullopt;
    return static_cast<Rotation>(degrees / 90);
}

// The rotation turned further by quarterTurns (clockwise when positive).
constexpr Rotation turned(Rotation rotation, int quarterTurns)
{
    return static_cast<Rotation>(((static_cast<int>(rotation) + quarterTurns) % 4 + 4) % 4);
}

// Whether the turned element's width runs down the label (a quarter turn either way).
constexpr bool swapsSides(Rotation rotation)
{
    return rotation == Rotation::Quarter || rotation == Rotation::ThreeQuarters;
}

} // namespace Rotations

} // namespace shelvix::report
