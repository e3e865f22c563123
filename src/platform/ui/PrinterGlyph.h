#pragma once

#include <QIcon>

namespace shelvix::platform {

// The 16 x 16 printer picture of the buttons that print (the main window's and the print
// dialog's), drawn in code.
QIcon printerGlyph();

} // namespace shelvix::platform
