#include "platform/paradox/ParadoxTable.h"

#include "platform/errors/AppError.h"

#include <QFileInfo>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace shelvix::platform {

namespace {

constexpr int BlockHeadSize = 6;
constexpr int MaxBlocks = 0xFFFF;
// Blocks read at once while scanning a chain that runs through the file in order.
constexpr int ScanChunkBlocks = 64;

quint16 word(const char* p)
{
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

void putWord(char* p, int v)
{
    p[0] = char(v & 0xFF);
    p[1] = char((v >> 8) & 0xFF);
}

QByteArray headerBytes(const ParadoxFile& file, int size)
{
    QByteArray bytes(size, '\0');
    bytes.truncate(file.read(0, bytes.data(), size));
    return bytes;
}

} // namespace

ParadoxTable::ParadoxTable(const QString& path) : m_file(path)
{
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Shared);
    const qint64 size = m_file.size();
    QByteArray bytes = headerBytes(m_file, ParadoxHeader::FixedPartSize);
    // The header's own size is at offset 2; read all of it once it is known to be plausible.
    if (bytes.size() >= 4) {
        const int headerSize = word(bytes.constData() + 2);
        if (headerSize > bytes.size())
            bytes = headerBytes(m_file, headerSize);
    }
    m_header = ParadoxHeader::parse(bytes, size, path);
    m_codec = std::make_unique<ParadoxTextCodec>(m_header.codePage());
}

ParadoxTable::~ParadoxTable() = default;

void ParadoxTable::create(const QString& path, const std::vector<ParadoxHeader::NewField>& fields,
                          int codePage, int blockSize, int version)
{
    const QByteArray header = ParadoxHeader::build(fields, codePage, blockSize,
                                                   QFileInfo(path).completeBaseName(), version);
    const QByteArray native = path.toLocal8Bit();
    const int fd = ::open(native.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) {
        if (errno == EEXIST)
            throw DatabaseError(QStringLiteral("The table file %1 already exists").arg(path));
        throw WriteError::unableToWrite(path);
    }
    const bool ok =
        ::write(fd, header.constData(), size_t(header.size())) == header.size() && ::fsync(fd) == 0;
    ::close(fd);
    if (!ok) {
        ::unlink(native.constData());
        throw WriteError::unableToWrite(path);
    }
}

int ParadoxTable::fieldIndex(const QString& name) const
{
    const auto& list = fields();
    for (int i = 0; i < int(list.size()); ++i)
        if (list[size_t(i)].name.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

qint64 ParadoxTable::blockOffset(int block) const
{
    return m_header.headerSize() + qint64(block - 1) * m_header.blockSize();
}

ParadoxTable::BlockHead ParadoxTable::parseBlockHead(const char* bytes, int block) const
{
    BlockHead head;
    head.next = word(bytes);
    head.prev = word(bytes + 2);
    const int lastOffset = qint16(word(bytes + 4));
    const int rs = recordSize();
    // The block stores the offset of its last row; an empty block stores a negative offset.
    if (lastOffset < 0)
        head.count = 0;
    else if (lastOffset % rs != 0 || lastOffset / rs + 1 > m_header.recordsPerBlock())
        damaged(QStringLiteral("data block %1 holds an impossible row count").arg(block));
    else
        head.count = lastOffset / rs + 1;
    return head;
}

void ParadoxTable::writeBlockHead(char* bytes, const BlockHead& head) const
{
    putWord(bytes, head.next);
    putWord(bytes + 2, head.prev);
    putWord(bytes + 4, head.count == 0 ? -recordSize() : (head.count - 1) * recordSize());
}

ParadoxTable::BlockHead ParadoxTable::readBlockHead(int block) const
{
    char bytes[BlockHeadSize];
    if (block < 1 || block > m_fileBlocks ||
        m_file.read(blockOffset(block), bytes, BlockHeadSize) != BlockHeadSize)
        damaged(QStringLiteral("the block chain points outside the file"));
    return parseBlockHead(bytes, block);
}

void ParadoxTable::damaged(const QString& what) const
{
    m_damaged = true;
    throw DatabaseError(QStringLiteral("The table file %1 is damaged or not a Paradox table: %2")
                            .arg(path(), what));
}

void ParadoxTable::load(const Visitor* visit)
{
    // The header again: another program may have changed it, or damaged it.
    const qint64 size = m_file.size();
    const QByteArray bytes = headerBytes(m_file, m_header.headerSize());
    try {
        ParadoxHeader fresh = ParadoxHeader::parse(bytes, size, path());
        if (fresh.recordSize() != m_header.recordSize() ||
            fresh.blockSize() != m_header.blockSize() ||
            fresh.headerSize() != m_header.headerSize() ||
            fresh.fields().size() != m_header.fields().size())
            damaged(QStringLiteral("its structure changed while it was open"));
    } catch (const DatabaseError&) {
        m_damaged = true;
        throw;
    }
    m_counterBytes = bytes.mid(ParadoxHeader::CountersOffset, ParadoxHeader::CountersSize);
    const auto counters = ParadoxHeader::readCounters(m_counterBytes.constData());
    const int blockSize = m_header.blockSize();
    m_fileBlocks = int(std::min<qint64>((size - m_header.headerSize()) / blockSize, MaxBlocks));
    if (counters.fileBlocks > m_fileBlocks)
        damaged(QStringLiteral("it is truncated (the header names %1 blocks, the file holds %2)")
                    .arg(counters.fileBlocks)
                    .arg(m_fileBlocks));

    m_chain.clear();
    m_chainIndex.assign(size_t(m_fileBlocks) + 1, -1);
    m_total = 0;
    QByteArray chunk;
    int chunkFirst = 0;
    int chunkBlocks = 0;
    const int rs = recordSize();
    for (int block = counters.firstBlock; block != 0;) {
        if (block > m_fileBlocks)
            damaged(QStringLiteral("the block chain points outside the file"));
        if (m_chainIndex[size_t(block)] >= 0)
            damaged(QStringLiteral("the block chain loops at block %1").arg(block));
        if (block < chunkFirst || block >= chunkFirst + chunkBlocks) {
            chunkFirst = block;
            chunkBlocks = visit ? std::min(ScanChunkBlocks, m_fileBlocks - block + 1) : 1;
            const qint64 want = visit ? qint64(chunkBlocks) * blockSize : BlockHeadSize;
            chunk.resize(want);
            if (m_file.read(blockOffset(block), chunk.data(), want) != want)
                damaged(QStringLiteral("it is truncated"));
        }
        const char* data = chunk.constData() + qint64(block - chunkFirst) * (visit ? blockSize : 0);
        const BlockHead head = parseBlockHead(data, block);
        m_chainIndex[size_t(block)] = int(m_chain.size());
        m_chain.push_back(block);
        if (visit)
            for (int slot = 0; slot < head.count; ++slot)
                (*visit)({block, slot}, data + BlockHeadSize + slot * rs);
        m_total += head.count;
        block = head.next;
    }
    m_loaded = true;
}

void ParadoxTable::scan(const Visitor& visit)
{
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Shared);
    load(&visit);
}

void ParadoxTable::checkWritable() const
{
    if (m_damaged)
        throw DatabaseError(
            QStringLiteral("The table file %1 is damaged; it is not written to").arg(path()));
    if (m_header.keyed())
        throw DatabaseError(
            QStringLiteral("The table file %1 is keyed; only non-keyed tables are written")
                .arg(path()));
    if (!m_file.writable())
        throw DatabaseError(QStringLiteral("The table file %1 is read-only").arg(path()));
}

void ParadoxTable::beginWrite()
{
    checkWritable();
    // Another program may have written since we last looked: its counters tell.
    QByteArray counters(ParadoxHeader::CountersSize, '\0');
    m_file.read(ParadoxHeader::CountersOffset, counters.data(), counters.size());
    if (!m_loaded || counters != m_counterBytes ||
        m_file.size() < m_header.headerSize() + qint64(m_fileBlocks) * m_header.blockSize())
        load(nullptr);
}

ParadoxHeader::Counters ParadoxTable::currentCounters() const
{
    ParadoxHeader::Counters c = ParadoxHeader::readCounters(m_counterBytes.constData());
    c.records = qint32(m_total);
    c.usedBlocks = quint16(m_chain.size());
    c.firstBlock = quint16(m_chain.empty() ? 0 : m_chain.front());
    c.lastBlock = quint16(m_chain.empty() ? 0 : m_chain.back());
    c.fileBlocks = quint16(std::max<int>(c.fileBlocks, m_fileBlocks));
    return c;
}

void ParadoxTable::writeCounters(const ParadoxHeader::Counters& counters)
{
    QByteArray bytes(ParadoxHeader::CountersSize, '\0');
    ParadoxHeader::writeCounters(bytes.data(), counters);
    m_file.write(ParadoxHeader::CountersOffset, bytes.constData(), bytes.size());
    m_counterBytes = bytes;
}

int ParadoxTable::allocateBlock()
{
    // A block that has left the chain is taken again, unless the file keeps its own list of free
    // blocks (which another program looks after). The chain in memory is the file's: every
    // write begins by reading it again when another program has changed the file.
    if (!m_header.hasFreeBlockList() && int(m_chain.size()) < m_fileBlocks) {
        int recentlyFreed = 0;
        for (int block = 1; block <= m_fileBlocks; ++block) {
            if (m_chainIndex[size_t(block)] >= 0)
                continue;
            if (!m_freedSinceFlush.count(block))
                return block;
            recentlyFreed = block;
        }
        // A block that left the chain since the last flush may still be in the chain on the
        // disk: it is written to only once that change is there.
        if (recentlyFreed != 0) {
            barrier();
            return recentlyFreed;
        }
    }
    if (m_fileBlocks >= MaxBlocks)
        throw DatabaseError(QStringLiteral("The table file %1 is full").arg(path()));
    return m_fileBlocks + 1;
}

void ParadoxTable::writeBlock(int block, const QByteArray& bytes)
{
    m_file.write(blockOffset(block), bytes.constData(), bytes.size());
    if (block > m_fileBlocks) {
        m_fileBlocks = block;
        m_chainIndex.resize(size_t(block) + 1, -1);
    }
}

void ParadoxTable::linkAfter(int prev, int block)
{
    // One write of two bytes, inside one disk sector: the previous block's link, or for the first
    // block the header's counters (which follow in any case).
    if (prev != 0) {
        char link[2];
        putWord(link, block);
        m_file.write(blockOffset(prev), link, 2);
    }
}

void ParadoxTable::writeBackLink(int block, int prev)
{
    if (block == 0)
        return;
    char link[2];
    putWord(link, prev);
    m_file.write(blockOffset(block) + 2, link, 2);
}

ParadoxRowLocation ParadoxTable::appendLocked(QByteArrayView record, bool durable)
{
    const int rs = recordSize();
    if (record.size() != rs)
        throw DatabaseError(
            QStringLiteral("A row of the wrong size was written to %1").arg(path()));
    int last = m_chain.empty() ? 0 : m_chain.back();
    BlockHead head;
    if (last != 0) {
        head = readBlockHead(last);
        if (head.next != 0) {
            // The chain grew since we read it (a crash between linking and the header, or a
            // change we have not seen): read it again.
            load(nullptr);
            last = m_chain.empty() ? 0 : m_chain.back();
            if (last != 0)
                head = readBlockHead(last);
        }
    }
    if (last != 0 && head.count < m_header.recordsPerBlock()) {
        // Room in the last block: the row goes into the free place after the last row, where no
        // reader looks, and reaches the disk; then the block's count takes it in.
        m_file.write(blockOffset(last) + BlockHeadSize + qint64(head.count) * rs, record.data(),
                     rs);
        barrier();
        BlockHead grown = head;
        grown.count = head.count + 1;
        char bytes[BlockHeadSize];
        writeBlockHead(bytes, grown);
        m_file.write(blockOffset(last), bytes, BlockHeadSize);
        ++m_total;
        writeCounters(currentCounters());
        if (durable)
            sync();
        return {last, head.count};
    }

    // A new block: filled outside the chain and on the disk before the chain leads to it.
    const int block = allocateBlock();
    QByteArray bytes(m_header.blockSize(), '\0');
    writeBlockHead(bytes.data(), BlockHead{0, last, 1});
    std::memcpy(bytes.data() + BlockHeadSize, record.data(), size_t(rs));
    writeBlock(block, bytes);
    barrier();
    linkAfter(last, block);
    m_chainIndex[size_t(block)] = int(m_chain.size());
    m_chain.push_back(block);
    m_freedSinceFlush.erase(block);
    ++m_total;
    writeCounters(currentCounters());
    if (durable)
        sync();
    return {block, 0};
}

int ParadoxTable::replaceBlock(int block, QByteArray& bytes)
{
    if (m_header.hasFreeBlockList()) {
        // The blocks of such a file are not ours to take: the block is rewritten where it is.
        m_file.write(blockOffset(block), bytes.constData(), bytes.size());
        return block;
    }
    // The new contents go to a block outside the chain and reach the disk; then the one link
    // that leads to the old block leads to the new one instead, and the old block is free.
    const int index = m_chainIndex[size_t(block)];
    const int prev = index > 0 ? m_chain[size_t(index - 1)] : 0;
    const int next = size_t(index) + 1 < m_chain.size() ? m_chain[size_t(index) + 1] : 0;
    BlockHead head = parseBlockHead(bytes.constData(), block);
    head.next = next;
    head.prev = prev;
    writeBlockHead(bytes.data(), head);
    const int copy = allocateBlock();
    writeBlock(copy, bytes);
    barrier();
    linkAfter(prev, copy);
    m_chain[size_t(index)] = copy;
    m_chainIndex[size_t(copy)] = index;
    m_chainIndex[size_t(block)] = -1;
    m_freedSinceFlush.erase(copy);
    m_freedSinceFlush.insert(block);
    writeBackLink(next, copy);
    return copy;
}

ParadoxRowLocation ParadoxTable::append(QByteArrayView record)
{
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Exclusive);
    beginWrite();
    return appendLocked(record, true);
}

std::vector<ParadoxRowLocation> ParadoxTable::appendRows(const std::vector<QByteArray>& records)
{
    std::vector<ParadoxRowLocation> locations;
    locations.reserve(records.size());
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Exclusive);
    beginWrite();
    for (const QByteArray& record : records)
        locations.push_back(appendLocked(record, false));
    sync();
    return locations;
}

ParadoxRowLocation ParadoxTable::locate(ParadoxRowLocation where, QByteArrayView before,
                                        QByteArray& block)
{
    const int rs = recordSize();
    block.resize(m_header.blockSize());
    auto holds = [&](ParadoxRowLocation at) {
        if (at.block < 1 || at.block > m_fileBlocks || m_chainIndex[size_t(at.block)] < 0)
            return false;
        if (m_file.read(blockOffset(at.block), block.data(), block.size()) != block.size())
            return false;
        const BlockHead head = parseBlockHead(block.constData(), at.block);
        return at.slot >= 0 && at.slot < head.count &&
               std::memcmp(block.constData() + BlockHeadSize + at.slot * rs, before.data(),
                           size_t(rs)) == 0;
    };
    if (holds(where))
        return where;
    // The row has moved: look for it from the start.
    ParadoxRowLocation found{0, 0};
    const Visitor find = [&](ParadoxRowLocation at, const char* record) {
        if (found.block == 0 && std::memcmp(record, before.data(), size_t(rs)) == 0)
            found = at;
    };
    load(&find);
    if (found.block != 0 && holds(found))
        return found;
    throw DatabaseError(QStringLiteral("The row was changed or deleted by another program"));
}

ParadoxChange ParadoxTable::update(ParadoxRowLocation where, QByteArrayView before,
                                   QByteArrayView after)
{
    const int rs = recordSize();
    if (before.size() != rs || after.size() != rs)
        throw DatabaseError(
            QStringLiteral("A row of the wrong size was written to %1").arg(path()));
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Exclusive);
    beginWrite();
    QByteArray block;
    const ParadoxRowLocation at = locate(where, before, block);
    // The block is written anew elsewhere, so that the row is never half old and half new.
    std::memcpy(block.data() + BlockHeadSize + qint64(at.slot) * rs, after.data(), size_t(rs));
    const int copy = replaceBlock(at.block, block);
    writeCounters(currentCounters());
    sync();
    return {at, copy};
}

ParadoxChange ParadoxTable::remove(ParadoxRowLocation where, QByteArrayView before)
{
    const int rs = recordSize();
    if (before.size() != rs)
        throw DatabaseError(
            QStringLiteral("A row of the wrong size was written to %1").arg(path()));
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Exclusive);
    beginWrite();
    QByteArray block;
    const ParadoxRowLocation at = locate(where, before, block);
    const BlockHead head = parseBlockHead(block.constData(), at.block);

    if (head.count > 1 && at.slot == head.count - 1) {
        // The block's last row: its count lets it go, in one write of the block's head.
        BlockHead shrunk = head;
        shrunk.count = head.count - 1;
        char bytes[BlockHeadSize];
        writeBlockHead(bytes, shrunk);
        m_file.write(blockOffset(at.block), bytes, BlockHeadSize);
        --m_total;
        writeCounters(currentCounters());
        sync();
        return {at, at.block};
    }
    if (head.count > 1) {
        // The gap is closed in a copy of the block, which then takes the block's place.
        char* rows = block.data() + BlockHeadSize;
        std::memmove(rows + at.slot * rs, rows + (at.slot + 1) * rs,
                     size_t(head.count - at.slot - 1) * size_t(rs));
        std::memset(rows + (head.count - 1) * rs, 0, size_t(rs));
        BlockHead shrunk = head;
        shrunk.count = head.count - 1;
        writeBlockHead(block.data(), shrunk);
        const int copy = replaceBlock(at.block, block);
        --m_total;
        writeCounters(currentCounters());
        sync();
        return {at, copy};
    }

    // The block empties: take it out of the chain. The one write that makes the change visible
    // is the link that passes over it (the previous block's next, or the header's first block).
    const int index = m_chainIndex[size_t(at.block)];
    const int prev = index > 0 ? m_chain[size_t(index - 1)] : 0;
    const int next = head.next;
    if (prev != 0 && readBlockHead(prev).next != at.block)
        damaged(QStringLiteral("the block chain is inconsistent at block %1").arg(prev));
    m_chain.erase(m_chain.begin() + index);
    for (size_t i = size_t(index); i < m_chain.size(); ++i)
        m_chainIndex[size_t(m_chain[i])] = int(i);
    m_chainIndex[size_t(at.block)] = -1;
    m_freedSinceFlush.insert(at.block);
    --m_total;
    linkAfter(prev, next);
    writeCounters(currentCounters());
    writeBackLink(next, prev);
    sync();
    return {at, 0};
}

void ParadoxTable::barrier()
{
    m_file.sync();
    m_syncPending = false;
    // The blocks that left the chain are out of it on the disk too: they are marked empty, as
    // other programs expect of free blocks. Whether these writes last does not matter.
    for (const int block : m_freedSinceFlush) {
        if (m_chainIndex[size_t(block)] >= 0)
            continue;
        char head[BlockHeadSize];
        writeBlockHead(head, BlockHead{0, 0, 0});
        m_file.write(blockOffset(block), head, BlockHeadSize);
    }
    m_freedSinceFlush.clear();
}

void ParadoxTable::sync()
{
    if (m_syncDeferred) {
        m_syncPending = true;
        return;
    }
    barrier();
}

void ParadoxTable::flush()
{
    if (!m_syncPending)
        return;
    barrier();
}

void ParadoxTable::setSyncDeferred(bool deferred)
{
    m_syncDeferred = deferred;
    if (!deferred)
        flush();
}

} // namespace shelvix::platform
