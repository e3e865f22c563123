#pragma once

#include <QStringList>

namespace shelvix {

// shelvix-tool init [DIR] [--group GROUP]: lays out the settings of a program folder (by default
// the tool's own folder, where the desktop program is installed) and says what is left to fill
// in. Returns the exit code.
int initCommand(const QStringList& arguments);

} // namespace shelvix
