/*
 * Turns the build-time macros SHELVIX_VERSION and SHELVIX_PROGRAM_FOLDER into strings; versionLine
 * joins a program name and the version with one space.
 */
#include "manual/ProgramInfo.h"

namespace shelvix::manual {

namespace ProgramInfo {

QString version()
{
    return QStringLiteral(SHELVIX_VERSION);
}

QString versionLine(const QString& programName)
{
    return programName + QLatin1Char(' ') + version();
}

QString packageProgramFolder()
{
    return QStringLiteral(SHELVIX_PROGRAM_FOLDER);
}

} // namespace ProgramInfo

} // namespace shelvix::manual
