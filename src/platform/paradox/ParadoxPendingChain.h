#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <unordered_map>
#include <vector>

namespace shelvix::platform {

// The block chain of a table as a run of changes leaves it, before any of them is written: the
// chain's blocks in order, each as it is on the disk or with its rows changed, and new blocks
// after them. A row is named by where it comes from (a slot of its block on the disk, or a new
// record), so a run that deletes most of a large table holds little more than its new rows.
//
// Callers know each block by an id: its block number on the disk, or for a new block a number past
// any block. Ids stay the same for the whole run; a delete moves the rows behind it in its block up
// by one.
class ParadoxPendingChain
{
public:
    struct Entry
    {
        int id = 0;
        int disk = 0;          // its block on the disk, 0 for a new block
        int diskCount = 0;     // the rows it holds on the disk
        bool touched = false;  // whether its rows differ from the disk's
        std::vector<int> rows; // when touched: per row its slot on the disk, or ~ a new record
        int count() const { return touched ? int(rows.size()) : diskCount; }
        // The row's source: a slot of the disk block (>= 0) or ~ the index of a new record.
        int source(int slot) const { return touched ? rows[size_t(slot)] : slot; }
    };

    // The chain as it is on the disk: its blocks in order and the rows each holds.
    ParadoxPendingChain(const std::vector<int>& chain, const std::vector<int>& counts,
                        int recordsPerBlock, int firstNewId);

    const std::vector<Entry>& entries() const { return m_entries; }
    const QByteArray& record(int source) const
    {
        return m_records[static_cast<size_t>(-1 - source)];
    }
    qint64 total() const { return m_total; }
    // The entry known by that id, -1 when none.
    int indexOf(int id) const;
    // Whether anything differs from the disk.
    bool changed() const { return m_changed; }

    void remove(int index, int slot);
    void update(int index, int slot, QByteArrayView record);
    // Adds the row at the end: into the last block while it has room, else into a new block.
    // Returns the entry and the slot it took.
    std::pair<int, int> append(QByteArrayView record);

private:
    void touch(Entry& entry);

    std::vector<Entry> m_entries;
    std::unordered_map<int, int> m_index;
    std::vector<QByteArray> m_records;
    int m_recordsPerBlock;
    int m_nextId;
    qint64 m_total = 0;
    bool m_changed = false;
};

} // namespace shelvix::platform
