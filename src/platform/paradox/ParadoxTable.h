#pragma once

#include "platform/paradox/ParadoxFile.h"
#include "platform/paradox/ParadoxHeader.h"
#include "platform/paradox/ParadoxTextCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <vector>

namespace shelvix::platform {

// Where a row sits in the file: its data block and its place in that block.
struct ParadoxRowLocation
{
    int block = 0;
    int slot = 0;
    friend bool operator==(const ParadoxRowLocation&, const ParadoxRowLocation&) = default;
};

// Where a changed row was, and the block that holds the rows of its block now: a block whose rows
// change is written anew to another block, which takes its place in the chain (0 when the block
// left the chain).
struct ParadoxChange
{
    ParadoxRowLocation at;
    int block = 0;
};

// A non-keyed Paradox table file, read and written in place.
//
// Rows are kept in the chain of data blocks in their order; a new row goes at the end; a delete
// closes the gap in its block and takes an emptied block out of the chain; an update rewrites the
// row's block. Every change reaches the disk before the call returns, and its writes are ordered
// so that a process killed, or the power cut, at any instant leaves a file that reads as before
// the change or after it, with no half or zeroed row, whatever the disk kept of writes it had not
// flushed (even writes torn at a sector boundary):
// - new rows and rewritten blocks go first where no reader looks (the free place after a block's
//   last row, a block outside the chain) and are flushed to the disk;
// - then one write of a few bytes within one disk sector makes them part of the table: a block's
//   row count, the link to a new block, or the link that leads to a rewritten block's copy in
//   place of the block (which is then free);
// - a block that left the chain is written to again only once that change is on the disk.
//
// The header's record count is a hint that may lag by one row after a crash; the block chain is
// what counts, and the next write puts the hint right.
//
// Several programs may share the file: each write holds an exclusive advisory lock and first
// re-reads the header (and the blocks it touches), so concurrent appends lose nothing; a scan
// holds a shared lock and sees every change made before it.
//
// A file that does not hold a sound table (too short, not a table, absurd sizes, a block chain
// that loops or leaves the file) gives a DatabaseError on open or scan and is never written.
class ParadoxTable
{
public:
    // Opens the file and checks its header. Throws FileNotFoundError or DatabaseError.
    explicit ParadoxTable(const QString& path);
    ~ParadoxTable();

    // Creates a new empty table file; fails if the file exists.
    static void create(const QString& path, const std::vector<ParadoxHeader::NewField>& fields,
                       int codePage = 1252, int blockSize = 4096, int version = 12);

    const QString& path() const { return m_file.path(); }
    const ParadoxHeader& header() const { return m_header; }
    const std::vector<ParadoxField>& fields() const { return m_header.fields(); }
    // The index of the field with that name (case-insensitive), -1 when none.
    int fieldIndex(const QString& name) const;
    const ParadoxTextCodec& codec() const { return *m_codec; }
    int recordSize() const { return m_header.recordSize(); }
    bool writable() const { return m_file.writable() && !m_header.keyed(); }
    // A record with every field empty.
    QByteArray emptyRecord() const { return QByteArray(recordSize(), '\0'); }

    // Reads every row in table order. The visitor sees each row's location and bytes.
    using Visitor = std::function<void(ParadoxRowLocation, const char* record)>;
    void scan(const Visitor& visit);
    // Rows in the table as of the last scan or write.
    qint64 rowCount() const { return m_total; }

    ParadoxRowLocation append(QByteArrayView record);
    // Appends many rows under one lock; they reach the disk together at the end, the file being
    // consistent after each row.
    std::vector<ParadoxRowLocation> appendRows(const std::vector<QByteArray>& records);
    // Rewrites the row at where, which must still hold before. If the row has moved (another
    // program deleted rows ahead of it), the first row holding before is taken. Returns where the
    // row was and the block that holds its block's rows now. Throws DatabaseError when no such
    // row is left.
    ParadoxChange update(ParadoxRowLocation where, QByteArrayView before, QByteArrayView after);
    // Deletes the row; returns where it was and the block that holds its block's other rows now.
    // Rows behind it in the same block move up by one.
    ParadoxChange remove(ParadoxRowLocation where, QByteArrayView before);

    // While deferred, changes are written in the same safe order but reach the disk together at
    // the next flush() (or when deferring ends), for a run of changes that forms one operation.
    void setSyncDeferred(bool deferred);
    void flush();

private:
    struct BlockHead
    {
        int next = 0;
        int prev = 0;
        int count = 0;
    };

    qint64 blockOffset(int block) const;
    BlockHead readBlockHead(int block) const;
    BlockHead parseBlockHead(const char* bytes, int block) const;
    void writeBlockHead(char* bytes, const BlockHead& head) const;
    void load(const Visitor* visit);
    void checkWritable() const;
    void beginWrite();
    ParadoxRowLocation appendLocked(QByteArrayView record, bool durable);
    void writeBlock(int block, const QByteArray& bytes);
    void linkAfter(int prev, int block);
    void writeBackLink(int block, int prev);
    // Writes the block's new contents (head and rows) to a free block that takes its place in
    // the chain; returns that block (the block itself for a file with its own free-block list,
    // whose blocks are rewritten in place).
    int replaceBlock(int block, QByteArray& bytes);
    // Flushes every write so far to the disk, now, even while flushes are deferred; then marks
    // the blocks that left the chain as empty.
    void barrier();
    ParadoxRowLocation locate(ParadoxRowLocation where, QByteArrayView before, QByteArray& block);
    ParadoxHeader::Counters currentCounters() const;
    void writeCounters(const ParadoxHeader::Counters& counters);
    void sync();
    int allocateBlock();
    [[noreturn]] void damaged(const QString& what) const;

    ParadoxFile m_file;
    ParadoxHeader m_header;
    std::unique_ptr<ParadoxTextCodec> m_codec;
    QByteArray m_counterBytes;     // the header counters as last read or written
    std::vector<int> m_chain;      // the data blocks in chain order
    std::vector<int> m_chainIndex; // per block number: its place in m_chain, or -1
    int m_fileBlocks = 0;          // whole blocks the file holds
    qint64 m_total = 0;
    bool m_loaded = false;
    bool m_syncDeferred = false;
    bool m_syncPending = false;
    std::set<int> m_freedSinceFlush; // blocks out of the chain that the disk may still chain
    mutable bool m_damaged = false;
};

} // namespace shelvix::platform
