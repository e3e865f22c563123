#pragma once

#include <QIcon>

// The 16 x 16 printer picture of the buttons that print (the main window's and the print
// dialog's), drawn in code.
QIcon printerGlyph();
