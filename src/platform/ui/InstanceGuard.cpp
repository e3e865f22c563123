/*
 * Takes the single-instance lock: it picks a runtime folder that the user owns and nobody else may
 * write, opens a lock file there named after the lock, and tries an exclusive flock without
 * waiting. The open descriptor is the lock, and it is kept until ReleaseInstance closes it.
 */
#include "platform/ui/InstanceGuard.h"

#include <QByteArray>
#include <QFile>
#include <cerrno>
#include <cstdlib>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shelvix::platform {

namespace {

// lstat does not follow links, so a link to a folder fails the check; the folder must also belong
// to the effective user and have no group or other write bits.
bool isPrivateFolder(const QByteArray& path)
{
    struct stat st
    {
    };
    return ::lstat(path.constData(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() &&
           (st.st_mode & (S_IWGRP | S_IWOTH)) == 0;
}

// The user's runtime folder, or an empty text when none can be had safely.
QByteArray runtimeFolder()
{
    QByteArray xdg = qgetenv("XDG_RUNTIME_DIR");
    if (!xdg.isEmpty() && isPrivateFolder(xdg))
        return xdg;
    // The user's id keeps the fallback folders of different users apart, e.g. uid 1000 uses
    // /tmp/shelvix-runtime-1000; a folder that already exists must pass the same check.
    const QByteArray fallback = "/tmp/shelvix-runtime-" + QByteArray::number(::geteuid());
    if (::mkdir(fallback.constData(), 0700) != 0 && errno != EEXIST)
        return {};
    return isPrivateFolder(fallback) ? fallback : QByteArray();
}

QByteArray lockFileName(const QString& name)
{
    QByteArray safe = name.toUtf8();
    safe.replace('/', '_');
    safe.replace('\0', '_');
    return safe + ".lock";
}

} // namespace

int GuardInstance(const QString& name)
{
    if (name.trimmed().isEmpty())
        std::exit(0);

    const QByteArray folder = runtimeFolder();
    if (folder.isEmpty())
        return 0;
    const QByteArray path = folder + '/' + lockFileName(name);
    const int opened = ::open(path.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (opened < 0)
        return 0;
    // Keep the handle clear of the standard streams, so that 0 keeps meaning "no handle".
    const int fd = ::fcntl(opened, F_DUPFD_CLOEXEC, 3);
    ::close(opened);
    if (fd < 0)
        return 0;
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool heldElsewhere = errno == EWOULDBLOCK;
        ::close(fd);
        if (heldElsewhere)
            std::exit(0);
        return 0;
    }
    return fd;
}

void ReleaseInstance(int handle)
{
    if (handle > 0)
        ::close(handle);
}

} // namespace shelvix::platform
