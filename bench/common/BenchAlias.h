#pragma once

#include <QString>

namespace shelvix::bench {

// Starts the alias file of a benchmark's program folder anew, empty and private (mode 0600), and
// returns its path: the programs refuse an alias file, which holds the password, that other users
// can read. Settings written to it afterwards keep its mode.
QString newAliasFile(const QString& folder);

} // namespace shelvix::bench
