#pragma once

#include <QString>

namespace shelvix::manual {

// What both programs say about themselves in --version and their manuals.
namespace ProgramInfo {

// The project's one version number, which the package carries too.
QString version();

// "NAME VERSION", what --version prints.
QString versionLine(const QString& programName);

// The program folder the Debian package installs both programs to.
QString packageProgramFolder();

} // namespace ProgramInfo

} // namespace shelvix::manual
