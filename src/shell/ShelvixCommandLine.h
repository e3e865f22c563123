#pragma once

#include <optional>

namespace shelvix {

// The few options the desktop program answers before it starts: --help, --version, and the
// hidden --man that prints its manual page for the build. Returns the exit code when the
// command line was one of them; nullopt when the program should start (any other command line
// is ignored, as the program reads none).
std::optional<int> answerShelvixOption(int argc, char** argv);

} // namespace shelvix
