#pragma once

#include <QIcon>
#include <QPixmap>

namespace shelvix {

// The program's pictures: the program icon (a shelf price tag, packaging/icons/shelvix.svg, which
// the desktop entry shows too), and drawn in code a printer for the Print button and a cross in a
// box for the Close button.
namespace ShellIcons {

QPixmap programPixmap(int size);
QIcon programIcon();
QIcon printerIcon();
QIcon closeIcon();

} // namespace ShellIcons

} // namespace shelvix
