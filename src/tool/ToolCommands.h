#pragma once

#include "tool/ToolCommand.h"

#include <vector>

namespace shelvix {

// Every subcommand of shelvix-tool, in the order the help text lists them.
std::vector<ToolCommand> toolCommands();

// Dispatches the command line (without the program name); returns the exit code.
int runTool(const QStringList& arguments);

} // namespace shelvix
