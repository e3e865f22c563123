#pragma once

#include <QFont>

namespace shelvix {

// The windows' font: an 8-point sans serif 11 pixels high at 96 dots per inch.
namespace WindowFont {

QFont standard();

} // namespace WindowFont

} // namespace shelvix
