/*
 * Wraps the descriptor of one table file in positioned reads and writes that retry interrupted and
 * short system calls, and turns every failure into DatabaseError. Writes and flushes are reported,
 * after they succeed, to one observer shared by all files. Lock holds a flock on the file's
 * descriptor for as long as it lives, so it must not outlive its ParadoxFile.
 */
#include "platform/paradox/ParadoxFile.h"

#include "platform/errors/AppError.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shelvix::platform {

namespace {

ParadoxFileObserver* observer = nullptr;

} // namespace

void ParadoxFile::setObserver(ParadoxFileObserver* newObserver)
{
    observer = newObserver;
}

ParadoxFile::ParadoxFile(const QString& path) : m_path(path)
{
    const QByteArray native = path.toLocal8Bit();
    m_fd = ::open(native.constData(), O_RDWR | O_CLOEXEC);
    // Set from the first open. If only the read-only retry succeeds, the file stays unwritable and
    // write throws.
    m_writable = m_fd >= 0;
    // Only a refusal of permission falls back to read-only. Any other error, and ENOENT, is judged
    // from the errno that the last open left.
    if (m_fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM))
        m_fd = ::open(native.constData(), O_RDONLY | O_CLOEXEC);
    if (m_fd < 0) {
        if (errno == ENOENT)
            throw FileNotFoundError::fileNotFound(path);
        fail("open");
    }
    struct stat info
    {
    };
    if (::fstat(m_fd, &info) != 0 || !S_ISREG(info.st_mode)) {
        ::close(m_fd);
        m_fd = -1;
        throw DatabaseError(QStringLiteral("The table file %1 is not a regular file").arg(path));
    }
}

ParadoxFile::~ParadoxFile()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

qint64 ParadoxFile::size() const
{
    struct stat info
    {
    };
    if (::fstat(m_fd, &info) != 0)
        fail("examine");
    return info.st_size;
}

qint64 ParadoxFile::read(qint64 offset, char* buffer, qint64 size) const
{
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pread(m_fd, buffer + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("read");
        }
        // End of file: the short count tells the caller how many bytes were there.
        if (n == 0)
            break;
        done += n;
    }
    return done;
}

void ParadoxFile::write(qint64 offset, const char* data, qint64 size)
{
    if (!m_writable)
        throw DatabaseError(QStringLiteral("The table file %1 is read-only").arg(m_path));
    qint64 done = 0;
    while (done < size) {
        const ssize_t n = ::pwrite(m_fd, data + done, size_t(size - done), off_t(offset + done));
        if (n < 0) {
            if (errno == EINTR)
                continue;
            fail("write");
        }
        done += n;
    }
    // The observer gets the whole range at once, and only after every byte was written.
    if (observer)
        observer->written(m_path, offset, QByteArrayView(data, size));
}

void ParadoxFile::sync()
{
    while (::fdatasync(m_fd) != 0) {
        if (errno != EINTR)
            fail("flush");
    }
    if (observer)
        observer->synced(m_path);
}

void ParadoxFile::fail(const char* what) const
{
    // errno is saved first, since building the message could change it.
    const int code = errno;
    throw DatabaseError(
        QStringLiteral("Cannot %1 the table file %2: %3")
            .arg(QLatin1String(what), m_path, QString::fromLocal8Bit(std::strerror(code))));
}

ParadoxFile::Lock::Lock(const ParadoxFile& file, LockMode mode) : m_fd(file.m_fd)
{
    // Retried when a signal interrupts the wait. Any other error throws before the lock is held,
    // so no destructor runs for it.
    while (::flock(m_fd, mode == LockMode::Exclusive ? LOCK_EX : LOCK_SH) != 0) {
        if (errno != EINTR)
            file.fail("lock");
    }
}

ParadoxFile::Lock::~Lock()
{
    ::flock(m_fd, LOCK_UN);
}

} // namespace shelvix::platform
