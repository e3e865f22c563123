/*
 * Holds pending changes to a table's block chain in memory. Each entry stands for one block. It
 * stays untouched until its first change, and then holds a list of rows: a value of zero or more
 * is a slot of the block on disk, and a negative value is the complement of an index into
 * m_records. m_index maps block ids to entry positions, and m_total counts the rows.
 */
#include "platform/paradox/ParadoxPendingChain.h"

namespace shelvix::platform {

// chain and counts run side by side, one record count for each block id, in chain order.
ParadoxPendingChain::ParadoxPendingChain(const std::vector<int>& chain,
                                         const std::vector<int>& counts, int recordsPerBlock,
                                         int firstNewId)
    : m_recordsPerBlock(recordsPerBlock), m_nextId(firstNewId)
{
    m_entries.reserve(chain.size() + 1);
    m_index.reserve(chain.size() + 1);
    for (size_t i = 0; i < chain.size(); ++i) {
        Entry entry;
        entry.id = chain[i];
        entry.disk = chain[i];
        entry.diskCount = counts[i];
        m_index.emplace(entry.id, int(i));
        m_entries.push_back(std::move(entry));
        m_total += counts[i];
    }
}

int ParadoxPendingChain::indexOf(int id) const
{
    const auto found = m_index.find(id);
    return found == m_index.end() ? -1 : found->second;
}

void ParadoxPendingChain::touch(Entry& entry)
{
    m_changed = true;
    if (entry.touched)
        return;
    entry.touched = true;
    // On the first change the row list starts as slot i naming disk slot i, so later edits can
    // shift or replace rows.
    entry.rows.resize(size_t(entry.diskCount));
    for (int slot = 0; slot < entry.diskCount; ++slot)
        entry.rows[size_t(slot)] = slot;
}

void ParadoxPendingChain::remove(int index, int slot)
{
    Entry& entry = m_entries[size_t(index)];
    touch(entry);
    // The later slots of the block move down by one, so a slot taken before the removal no longer
    // names the same row.
    entry.rows.erase(entry.rows.begin() + slot);
    --m_total;
}

void ParadoxPendingChain::update(int index, int slot, QByteArrayView record)
{
    Entry& entry = m_entries[size_t(index)];
    touch(entry);
    m_records.push_back(record.toByteArray());
    // The complement keeps new rows apart from disk slots: the first stored record is ~0, which is
    // -1, and the third is ~2, which is -3.
    entry.rows[size_t(slot)] = ~int(m_records.size() - 1);
}

std::pair<int, int> ParadoxPendingChain::append(QByteArrayView record)
{
    // Rows go after the last block that holds any; a block emptied by the run stays empty.
    int last = int(m_entries.size()) - 1;
    // With 20 records per block and counts {20, 5}, the row goes to slot 5 of entry 1. With counts
    // {20, 0}, entry 0 is full, so a new entry is added after the empty one.
    while (last >= 0 && m_entries[size_t(last)].count() == 0)
        --last;
    if (last < 0 || m_entries[size_t(last)].count() >= m_recordsPerBlock) {
        Entry entry;
        // New blocks take ids counting up from firstNewId.
        entry.id = m_nextId++;
        entry.touched = true;
        m_index.emplace(entry.id, int(m_entries.size()));
        m_entries.push_back(std::move(entry));
        last = int(m_entries.size()) - 1;
    }
    Entry& entry = m_entries[size_t(last)];
    touch(entry);
    m_records.push_back(record.toByteArray());
    entry.rows.push_back(~int(m_records.size() - 1));
    ++m_total;
    // Returns the entry's position in the chain, not its block id, together with the new row's
    // slot.
    return {last, int(entry.rows.size()) - 1};
}

} // namespace shelvix::platform
