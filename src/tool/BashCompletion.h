#pragma once

#include "tool/ToolCommand.h"

#include <vector>

namespace shelvix {

// The bash completion script of shelvix-tool, written from the command table: the commands and
// --help/--version first, then each command's options (the --words of its usage) and, for the
// argument an option or the command takes, folder names (DIR), group names (GROUP), file names
// (FILE) or nothing (N, CODE...).
QString bashCompletion(const std::vector<ToolCommand>& commands);

} // namespace shelvix
