#pragma once

#include <QString>

namespace shelvix {

// One access to the template registry file "Report.ini" in the given folder, by mode:
// "R" reads Key of Section (default empty) into result, "RC" reads it with default "0", "W"
// writes value under Key of Section, and any other mode does nothing. Modes are matched exactly.
// Whatever the mode, a missing Report.ini is first created empty; when that fails the system's
// error is raised as "I/O error <code>". A refused write raises "Unable to write to <file>".
void reportIniAccess(const QString& folder, const QString& section, const QString& key,
                     const QString& value, const QString& mode, QString& result);

// The registry file's name in a program folder.
QString reportIniFile(const QString& folder);

} // namespace shelvix
