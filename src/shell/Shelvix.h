#pragma once

#include <QString>

namespace shelvix {

// The application title: it names the program on the task bar and titles its error boxes.
QString applicationTitle();

// Sets the application's name, its display name (the title, which the desktop shows on the task
// bar), its desktop file name ("shelvix", the desktop entry its windows belong to) and the icon
// of its windows.
void setApplicationIdentity();

// The program's main block: application object, title, splash window, main window, event loop.
// Returns the process exit code: 0 after a normal run, 1 when the main window cannot be created.
int runShelvix(int argc, char** argv);

} // namespace shelvix
