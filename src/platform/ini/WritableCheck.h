#pragma once

#include <QString>

namespace shelvix::platform {

// True when the file (or, for a file that does not exist yet, its folder) must not be written.
// A file or folder without any write permission bit counts as read-only even for the
// administrator, so that marking a settings file read-only protects it on every account.
bool isMarkedReadOnly(const QString& path);

} // namespace shelvix::platform
