#pragma once

#include "platform/paradox/ParadoxFile.h"
#include "platform/paradox/ParadoxHeader.h"
#include "platform/paradox/ParadoxPendingChain.h"
#include "platform/paradox/ParadoxSpareBlocks.h"
#include "platform/paradox/ParadoxTextCodec.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <functional>
#include <memory>
#include <unordered_map>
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
// closes the gap in its block, and a block that empties leaves the chain for the free list (the
// blocks linked from the header's first free block), from which new blocks are taken again. Every
// change reaches the disk before the call returns, and its writes are ordered so that a process
// killed, or the power cut, at any instant leaves a file that reads as before the change or after
// it, with no half or zeroed row, whatever the disk kept of writes it had not flushed (even writes
// torn at a sector boundary):
// - new rows and changed blocks go first where no reader looks (the free place after the last
//   block's last row, blocks outside the chain) and are flushed to the disk; a block is taken from
//   the free list before it is written to, unless what is written there leads nowhere but to the
//   chain's end, so the free list never leads into the chain;
// - then one write of a few bytes within one disk sector makes them part of the table: a block's
//   row count and link, the link that leads to the copies in place of the changed blocks, or the
//   header's first block;
// - the blocks that left the chain join the free list once that write is on the disk (a stretch of
//   the chain already links block to block: only its last link is rewritten), or, while they are
//   few, the table keeps them on no list as spares for its next copies, which then need no flush
//   to take them off the list; spares go to the free list when the table is closed, and are let
//   go once another program has written.
// Nothing is rewritten where it stands, whoever keeps the file's free list.
//
// A run of changes made while flushes are deferred (Clear All, the import, a batch of appends)
// reaches the disk as one change, with a fixed number of flushes however many rows it touches: its
// rows are gathered in memory (ParadoxPendingChain) and written at the end, the blocks from the
// first changed one to the last copied out of the chain. (Copying only the changed blocks would
// take one link rewritten in place per stretch of them, several writes that a crash could leave
// in part: one link must swing the whole run.)
//
// The header's counters are hints that a crash may leave behind the chain, and a crash may leave
// blocks neither in the chain nor on the free list (spares among them); the next opening for
// writing puts both right.
//
// Several programs may share the file: each write holds an exclusive advisory lock and first
// re-reads the header (and the blocks it touches), so concurrent appends lose nothing; a scan
// holds a shared lock and sees every change made before it. A deferred run holds the lock from its
// first change to its end.
//
// A file that does not hold a sound table (too short, not a table, absurd sizes, a block chain
// that loops or leaves the file) gives a DatabaseError on open or scan and is never written.
class ParadoxTable
{
public:
    // Opens the file and checks its header; a writable file left inconsistent by a crash (header
    // counters, back links, blocks neither in the chain nor free) is put right. Throws
    // FileNotFoundError or DatabaseError.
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

    // Reads every row in table order (during a deferred run, as the run leaves them). The visitor
    // sees each row's location and bytes.
    using Visitor = std::function<void(ParadoxRowLocation, const char* record)>;
    void scan(const Visitor& visit);
    // Rows in the table as of the last scan or write.
    qint64 rowCount() const;

    ParadoxRowLocation append(QByteArrayView record);
    // Appends many rows under one lock; they reach the disk together, with two flushes.
    std::vector<ParadoxRowLocation> appendRows(const std::vector<QByteArray>& records);
    // Rewrites the row at where, which must still hold before. If the row has moved (another
    // program deleted rows ahead of it), the first row holding before is taken. Returns where the
    // row was and the block that holds its block's rows now. Throws DatabaseError when no such
    // row is left.
    ParadoxChange update(ParadoxRowLocation where, QByteArrayView before, QByteArrayView after);
    // Deletes the row; returns where it was and the block that holds its block's other rows now.
    // Rows behind it in the same block move up by one.
    ParadoxChange remove(ParadoxRowLocation where, QByteArrayView before);

    // While deferred, changes are gathered and reach the disk together, as one change, at the next
    // flush() (or when deferring ends). Locations returned meanwhile name rows of the gathered
    // run; once it is written the rows are where a new scan finds them.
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
    void writeHead(int block, const BlockHead& head);
    void load(const Visitor* visit);
    void loadFreeList();
    void repair();
    void checkWritable() const;
    // Takes the lock and reads what changed; during a deferred run, once for the whole run.
    void beginWrite();
    void endWrite();
    ParadoxRowLocation locate(ParadoxRowLocation where, QByteArrayView before);
    // Throws unless the record is a row of this table.
    void checkRecordSize(QByteArrayView record) const;
    // Begins the write of a change to the row that held `before` at `where`, and finds where it
    // is now; a row that is gone ends the write (unless deferred) and throws.
    ParadoxRowLocation beginChange(ParadoxRowLocation where, QByteArrayView before);
    QByteArray pendingRow(int index, int slot) const;
    void scanPending(const Visitor& visit) const;
    // Writes the gathered changes; returns, per id of the run, the block that holds its first row
    // now (0 when none).
    std::unordered_map<int, int> commit();
    // Commits and ends the write, or on failure drops what was gathered.
    std::unordered_map<int, int> finish();
    std::vector<int> takeBlocks(int count, int& fromFreeList);
    void writeBlocks(const std::vector<int>& blocks, const std::vector<QByteArray>& contents);
    void linkAfter(int prev, int block);
    void writeBackLink(int block, int prev);
    void freeRun(const std::vector<int>& run, bool linksLeadNowhere);
    // Blocks the chain passed by: kept as spares while they are few, else freed.
    void letGo(const std::vector<int>& run, bool linksLeadNowhere);
    QByteArray headBytes(int block) const;
    // Whether the header's counters and first free block are as this table last read or wrote.
    bool headerAsLeft() const;
    bool sparesIntact() const;
    // Puts the spares on the free list (when the table is done with the file).
    void releaseSpares();
    ParadoxHeader::Counters currentCounters() const;
    void writeCounters(const ParadoxHeader::Counters& counters);
    void writeFirstFree(int block);
    void sync();
    [[noreturn]] void damaged(const QString& what) const;

    ParadoxFile m_file;
    ParadoxHeader m_header;
    std::unique_ptr<ParadoxTextCodec> m_codec;
    QByteArray m_counterBytes;     // the header counters as last read or written
    int m_firstFree = 0;           // the header's first free block as last read or written
    std::vector<int> m_chain;      // the data blocks in chain order
    std::vector<int> m_counts;     // the rows each holds
    std::vector<int> m_chainIndex; // per block number: its place in m_chain, or -1
    std::vector<int> m_free;       // the free list in order
    ParadoxSpareBlocks m_spares;   // blocks out of the chain that are on no list, ours to write
    int m_fileBlocks = 0;          // whole blocks the file holds
    int m_tableBlocks = 0;         // blocks the table counts as its own (chain, free or lost)
    qint64 m_total = 0;
    bool m_loaded = false;
    bool m_freeLoaded = false;
    bool m_needsRepair = false; // counters, back links or the free list to put right
    bool m_syncDeferred = false;
    std::unique_ptr<ParadoxFile::Lock> m_writeLock; // held through a deferred run
    std::unique_ptr<ParadoxPendingChain> m_pending; // the changes gathered, during a write
    mutable bool m_damaged = false;
};

} // namespace shelvix::platform
