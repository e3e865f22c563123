/*
 * Decides from the POSIX permission bits and access() whether a settings write must be refused,
 * checking the folder when the file does not exist yet.
 */
#include "platform/ini/WritableCheck.h"

#include <QFileInfo>
#include <sys/stat.h>
#include <unistd.h>

namespace shelvix::platform {

namespace {

bool refusesWrites(const QString& path)
{
    struct stat st
    {
    };
    const QByteArray native = QFile::encodeName(path);
    // A path that cannot be examined is not reported as read-only.
    if (::stat(native.constData(), &st) != 0)
        return false;
    if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0)
        return true;
    return ::access(native.constData(), W_OK) != 0;
}

} // namespace

bool isMarkedReadOnly(const QString& path)
{
    const QFileInfo info(path);
    if (info.exists())
        return refusesWrites(path);
    return refusesWrites(info.absolutePath());
}

} // namespace shelvix::platform
