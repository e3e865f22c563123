#pragma once

#include <QStringList>
#include <optional>

namespace shelvix {

// The options of shelvix-tool that are no command: --version, and for the build the hidden
// --man (its manual page in roff) and --bash-completion (its completion script). Returns the
// exit code when the command line was one of them.
std::optional<int> answerToolOption(const QStringList& arguments);

} // namespace shelvix
