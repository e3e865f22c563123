#pragma once

#include <QIcon>
#include <QPixmap>

namespace shelvix {

// The program's pictures, drawn in code: the program icon (a shelf price tag), a printer for the
// Print button and a cross in a box for the Close button.
namespace ShellIcons {

QPixmap programPixmap(int size);
QIcon programIcon();
QIcon printerIcon();
QIcon closeIcon();

} // namespace ShellIcons

} // namespace shelvix
