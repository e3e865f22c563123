#pragma once

// The program's main block: application object, title, splash window, main window, event loop.
// Returns the process exit code: 0 after a normal run, 1 when the main window cannot be created.
int runShelvix(int argc, char** argv);
