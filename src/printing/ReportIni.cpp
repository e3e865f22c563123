/*
 * Reads and writes Report.ini through IniFile after making sure the file exists.
 * createEmptyIfMissing refuses a file that is marked read-only, and otherwise creates the file
 * empty with the system's open, so each access works on a real file.
 */
#include "printing/ReportIni.h"

#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/WritableCheck.h"

#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace shelvix {

namespace {

void createEmptyIfMissing(const QString& fileName)
{
    if (QFileInfo::exists(fileName))
        return;
    if (platform::isMarkedReadOnly(fileName))
        throw platform::InOutError(EACCES);
    const int fd =
        ::open(QFile::encodeName(fileName).constData(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0)
        throw platform::InOutError(errno);
    ::close(fd);
}

} // namespace

QString reportIniFile(const QString& folder)
{
    // The folder and the name are joined by exactly one slash: "/app" and "/app/" both give
    // "/app/Report.ini".
    return folder + (folder.endsWith(QLatin1Char('/')) ? QStringLiteral("Report.ini")
                                                       : QStringLiteral("/Report.ini"));
}

void reportIniAccess(const QString& folder, const QString& section, const QString& key,
                     const QString& value, const QString& mode, QString& result)
{
    const QString fileName = reportIniFile(folder);
    createEmptyIfMissing(fileName);
    platform::IniFile ini(fileName);
    // The mode is compared case by case, so "r" matches no branch and leaves result unchanged; the
    // file is still created.
    if (mode == QLatin1String("R"))
        result = ini.readString(section, key, QString());
    else if (mode == QLatin1String("W"))
        ini.writeString(section, key, value);
    else if (mode == QLatin1String("RC"))
        result = ini.readString(section, key, QStringLiteral("0"));
}

} // namespace shelvix
