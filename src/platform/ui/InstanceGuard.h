#pragma once

#include <QString>

namespace shelvix::platform {

// The single-instance lock. A lock is an exclusive advisory lock on a file named after the lock
// in the user's runtime folder ($XDG_RUNTIME_DIR, else a private folder under /tmp), so each user
// has a lock of their own. The system drops the lock when the holding process ends in any way,
// so a killed copy leaves no stale lock.

// Takes the lock named name. Ends the process with exit code 0 when the name is blank or another
// process holds the lock. Returns the lock's handle, or 0 when the lock could not be set up for
// another reason (start-up then goes on without a lock).
int GuardInstance(const QString& name);

// Releases a lock taken by GuardInstance; a handle of 0 or less is ignored.
void ReleaseInstance(int handle);

} // namespace shelvix::platform
