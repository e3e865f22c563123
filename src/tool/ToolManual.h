#pragma once

#include "manual/ManPage.h"

namespace shelvix {

// The manual of shelvix-tool, built from the command table (toolCommands()): --help prints its
// commands' usage and summary lines, shelvix-tool(1) adds each command's details. Throws
// std::logic_error when a command has no details or details name no command, so the build that
// writes the manual page stops.
manual::ManPage toolManual();

} // namespace shelvix
