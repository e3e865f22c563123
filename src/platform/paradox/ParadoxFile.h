#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace shelvix::platform {

// Sees every write and flush that table files make, in the order they are made. Tests install one
// to rebuild a file as a power cut could have left it at each point of a run.
class ParadoxFileObserver
{
public:
    virtual void written(const QString& path, qint64 offset, QByteArrayView bytes) = 0;
    virtual void synced(const QString& path) = 0;

protected:
    ~ParadoxFileObserver() = default;
};

// The table file at the system level: positioned reads and writes that either complete or throw,
// a flush to the disk, and the advisory lock that programs sharing the file take around their
// writes (exclusive) and their reads (shared).
class ParadoxFile
{
public:
    // Opens the file for reading and writing, or for reading only when writing is refused.
    // Throws FileNotFoundError or DatabaseError.
    explicit ParadoxFile(const QString& path);
    ~ParadoxFile();
    ParadoxFile(const ParadoxFile&) = delete;
    ParadoxFile& operator=(const ParadoxFile&) = delete;

    const QString& path() const { return m_path; }
    bool writable() const { return m_writable; }
    qint64 size() const;

    // Reads up to size bytes at offset; returns how many were there (fewer at the end of file).
    qint64 read(qint64 offset, char* buffer, qint64 size) const;
    void write(qint64 offset, const char* data, qint64 size);
    // Makes every write so far reach the disk.
    void sync();

    // The observer of every file's writes and flushes from now on; nullptr for none.
    static void setObserver(ParadoxFileObserver* observer);

    enum class LockMode
    {
        Shared,
        Exclusive
    };
    class Lock
    {
    public:
        Lock(const ParadoxFile& file, LockMode mode);
        ~Lock();
        Lock(const Lock&) = delete;
        Lock& operator=(const Lock&) = delete;

    private:
        int m_fd;
    };

private:
    [[noreturn]] void fail(const char* what) const;

    QString m_path;
    int m_fd = -1;
    bool m_writable = false;
};

} // namespace shelvix::platform
