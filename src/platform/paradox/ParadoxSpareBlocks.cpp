/*
 * Keeps spare block numbers and the head bytes each was kept with in two parallel vectors,
 * appended together by add and cut from the front together by take, so index i always pairs a
 * block with its head; intact compares each kept head with a fresh read.
 */
#include "platform/paradox/ParadoxSpareBlocks.h"

#include <algorithm>

namespace shelvix::platform {

bool ParadoxSpareBlocks::contains(int block) const
{
    return std::find(m_blocks.begin(), m_blocks.end(), block) != m_blocks.end();
}

void ParadoxSpareBlocks::add(int block, QByteArrayView head)
{
    m_blocks.push_back(block);
    m_heads.push_back(head.toByteArray());
}

std::vector<int> ParadoxSpareBlocks::take(int count)
{
    // A negative count takes none and a count past the kept spares takes them all: count 10 with 3
    // kept takes 3.
    const auto n = std::min<size_t>(size_t(std::max(count, 0)), m_blocks.size());
    std::vector<int> taken(m_blocks.begin(), m_blocks.begin() + qsizetype(n));
    m_blocks.erase(m_blocks.begin(), m_blocks.begin() + qsizetype(n));
    m_heads.erase(m_heads.begin(), m_heads.begin() + qsizetype(n));
    return taken;
}

void ParadoxSpareBlocks::clear()
{
    m_blocks.clear();
    m_heads.clear();
}

bool ParadoxSpareBlocks::intact(const std::function<QByteArray(int block)>& readHead) const
{
    // Returns false at the first head that differs; with no spares kept it returns true.
    for (size_t i = 0; i < m_blocks.size(); ++i)
        if (readHead(m_blocks[i]) != m_heads[i])
            return false;
    return true;
}

} // namespace shelvix::platform
