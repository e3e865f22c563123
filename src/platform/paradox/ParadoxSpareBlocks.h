#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <functional>
#include <vector>

namespace shelvix::platform {

// Blocks that left a table's chain in its last writes and that the table keeps, on no list, to
// write its next copies to. A block on the free list must leave it, with a flush, before a copy
// that links into the chain is written to it; a spare need not, so a change of one block reaches
// the disk with two flushes. Each spare is remembered with its head as the chain left it: a spare
// whose head has been rewritten since (another program put it on its free list or took it) is
// no longer the table's to write.
class ParadoxSpareBlocks
{
public:
    // Spares kept at most; blocks beyond go to the free list at once.
    static constexpr int Most = 8;

    bool empty() const { return m_blocks.empty(); }
    int size() const { return int(m_blocks.size()); }
    const std::vector<int>& blocks() const { return m_blocks; }
    bool contains(int block) const;

    void add(int block, QByteArrayView head);
    // Takes up to count spares, in the order they were kept.
    std::vector<int> take(int count);
    void clear();
    // Whether every spare's head, as readHead gives it now, is the one it was kept with.
    bool intact(const std::function<QByteArray(int block)>& readHead) const;

private:
    std::vector<int> m_blocks;
    std::vector<QByteArray> m_heads;
};

} // namespace shelvix::platform
