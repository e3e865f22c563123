#pragma once

#include <QByteArray>
#include <QSet>
#include <QString>

namespace shelvix::platform {

// A walk over a table file's block structure, written from the file format alone (independent of
// the writer): the data chain from the header's first block and the free list from the header's
// first free block (offset 0x4D), each block linked by the word at its start.
namespace ParadoxStructure {

inline int word(const QByteArray& file, qsizetype at)
{
    return quint8(file[at]) | (quint8(file[at + 1]) << 8);
}

// What makes the free list unsafe for another program to take blocks from: a free block that is
// in the data chain, or a list that loops. Empty when there is nothing. Blocks the list names
// past the file's end are left to the next writer to put right.
inline QString unsafeFreeList(const QByteArray& file)
{
    const qsizetype headerSize = word(file, 2);
    const qsizetype blockSize = qsizetype(quint8(file[5])) * 1024;
    const int blocks = int((file.size() - headerSize) / blockSize);
    auto next = [&](int block) {
        return word(file, headerSize + qsizetype(block - 1) * blockSize);
    };
    QSet<int> chain;
    for (int b = word(file, 0x0E); b >= 1 && b <= blocks && !chain.contains(b); b = next(b))
        chain.insert(b);
    QSet<int> seen;
    for (int b = word(file, 0x4D); b >= 1 && b <= blocks; b = next(b)) {
        if (chain.contains(b))
            return QStringLiteral("free block %1 is in the data chain").arg(b);
        if (seen.contains(b))
            return QStringLiteral("the free list loops at block %1").arg(b);
        seen.insert(b);
    }
    return {};
}

// Everything an independent structure check finds wrong with a file at rest: the chain's back
// links, empty blocks in the chain, header counters that disagree with the chain, free blocks in
// the chain or past the file, and blocks neither in the data chain nor on the free list. Empty
// when the file is consistent.
inline QString problems(const QByteArray& file)
{
    const qsizetype headerSize = word(file, 2);
    const int recordSize = word(file, 0);
    const qsizetype blockSize = qsizetype(quint8(file[5])) * 1024;
    const int fileBlocks = word(file, 0x0C);
    if (headerSize + qsizetype(fileBlocks) * blockSize > file.size())
        return QStringLiteral("the header counts %1 blocks past the file's end").arg(fileBlocks);
    auto at = [&](int block) { return headerSize + qsizetype(block - 1) * blockSize; };
    QSet<int> chain;
    int prev = 0;
    qint64 records = 0;
    for (int b = word(file, 0x0E); b != 0; b = word(file, at(b))) {
        if (b > fileBlocks)
            return QStringLiteral("the chain leaves the table at block %1").arg(b);
        if (chain.contains(b))
            return QStringLiteral("the chain loops at block %1").arg(b);
        chain.insert(b);
        if (word(file, at(b) + 2) != prev)
            return QStringLiteral("block %1 links back to %2, not %3")
                .arg(b)
                .arg(word(file, at(b) + 2))
                .arg(prev);
        const int last = qint16(word(file, at(b) + 4));
        if (last < 0)
            return QStringLiteral("block %1 in the chain is empty").arg(b);
        records += last / recordSize + 1;
        prev = b;
    }
    const qint64 counted = qint64(quint32(word(file, 6)) | (quint32(word(file, 8)) << 16));
    if (counted != records)
        return QStringLiteral("the header counts %1 rows, the chain holds %2")
            .arg(counted)
            .arg(records);
    if (word(file, 0x0A) != chain.size() || word(file, 0x10) != prev)
        return QStringLiteral("the header's used blocks or last block disagree with the chain");
    QSet<int> free;
    for (int b = word(file, 0x4D); b != 0; b = word(file, at(b))) {
        if (b > fileBlocks)
            return QStringLiteral("the free list leaves the table at block %1").arg(b);
        if (chain.contains(b))
            return QStringLiteral("free block %1 is in the data chain").arg(b);
        if (free.contains(b))
            return QStringLiteral("the free list loops at block %1").arg(b);
        free.insert(b);
    }
    const int lost = fileBlocks - int(chain.size()) - int(free.size());
    if (lost != 0)
        return QStringLiteral("%1 block(s) neither in the data chain nor on the free list")
            .arg(lost);
    return {};
}

} // namespace ParadoxStructure

} // namespace shelvix::platform
