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
    // What a crash left behind is put right now, so that other programs find a consistent file.
    // A damaged chain is reported by the first scan, and the file is never written.
    if (!writable())
        return;
    try {
        ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Exclusive);
        load(nullptr);
        loadFreeList();
        if (m_needsRepair)
            repair();
    } catch (const DatabaseError&) {
        m_loaded = false;
    }
}

ParadoxTable::~ParadoxTable()
{
    // A deferred run still open is written as it stands, and the spares go to the free list.
    try {
        if (m_pending)
            flush();
        releaseSpares();
    } catch (const std::exception&) {
    }
}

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

void ParadoxTable::writeHead(int block, const BlockHead& head)
{
    char bytes[BlockHeadSize];
    writeBlockHead(bytes, head);
    m_file.write(blockOffset(block), bytes, BlockHeadSize);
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
    m_loaded = false;
    m_freeLoaded = false;
    // Another program wrote: the spares may be on its free list or in its chain now.
    if (bytes.mid(ParadoxHeader::CountersOffset, ParadoxHeader::CountersSize) != m_counterBytes ||
        word(bytes.constData() + ParadoxHeader::FirstFreeOffset) != m_firstFree)
        m_spares.clear();
    m_counterBytes = bytes.mid(ParadoxHeader::CountersOffset, ParadoxHeader::CountersSize);
    m_firstFree = word(bytes.constData() + ParadoxHeader::FirstFreeOffset);
    const auto counters = ParadoxHeader::readCounters(m_counterBytes.constData());
    const int blockSize = m_header.blockSize();
    m_fileBlocks = int(std::min<qint64>((size - m_header.headerSize()) / blockSize, MaxBlocks));
    if (counters.fileBlocks > m_fileBlocks)
        damaged(QStringLiteral("it is truncated (the header names %1 blocks, the file holds %2)")
                    .arg(counters.fileBlocks)
                    .arg(m_fileBlocks));

    m_chain.clear();
    m_counts.clear();
    m_chainIndex.assign(size_t(m_fileBlocks) + 1, -1);
    m_total = 0;
    m_needsRepair = false;
    QByteArray chunk;
    int chunkFirst = 0;
    int chunkBlocks = 0;
    const int rs = recordSize();
    int prev = 0;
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
        m_counts.push_back(head.count);
        // A wrong back link is what a crash may leave: put right by the next writer.
        m_needsRepair = m_needsRepair || head.prev != prev;
        if (visit)
            for (int slot = 0; slot < head.count; ++slot)
                (*visit)({block, slot}, data + BlockHeadSize + slot * rs);
        m_total += head.count;
        prev = block;
        block = head.next;
    }
    int highest = counters.fileBlocks;
    for (const int block : m_chain)
        highest = std::max(highest, block);
    m_tableBlocks = highest;
    QByteArray expected(ParadoxHeader::CountersSize, '\0');
    ParadoxHeader::writeCounters(expected.data(), currentCounters());
    m_needsRepair = m_needsRepair || expected != m_counterBytes;
    m_loaded = true;
}

void ParadoxTable::loadFreeList()
{
    // The free list as far as it is sound: it ends at a block outside the file, one in the chain
    // or one it has passed already, as a crash or another program may leave it. The rest, and any
    // block neither in the chain nor on the list, is put right by repair().
    m_free.clear();
    std::vector<char> seen(size_t(m_fileBlocks) + 1, 0);
    for (int block = m_firstFree; block != 0;) {
        if (block < 1 || block > m_fileBlocks || m_chainIndex[size_t(block)] >= 0 ||
            seen[size_t(block)] || m_spares.contains(block)) {
            m_needsRepair = true;
            break;
        }
        seen[size_t(block)] = 1;
        m_free.push_back(block);
        char bytes[BlockHeadSize];
        if (m_file.read(blockOffset(block), bytes, BlockHeadSize) != BlockHeadSize) {
            m_needsRepair = true;
            break;
        }
        block = word(bytes);
    }
    for (const int block : m_free)
        m_tableBlocks = std::max(m_tableBlocks, block);
    if (int(m_chain.size() + m_free.size()) + m_spares.size() != m_tableBlocks ||
        ParadoxHeader::readCounters(m_counterBytes.constData()).fileBlocks != m_tableBlocks)
        m_needsRepair = true;
    m_freeLoaded = true;
}

void ParadoxTable::repair()
{
    // Every block neither in the chain nor on the list is listed, the spares with them.
    m_spares.clear();
    const std::vector<int> listed = m_free;
    std::vector<char> free(size_t(m_tableBlocks) + 1, 0);
    for (const int block : listed)
        free[size_t(block)] = 1;
    std::vector<int> lost;
    for (int block = 1; block <= m_tableBlocks; ++block)
        if (m_chainIndex[size_t(block)] < 0 && !free[size_t(block)])
            lost.push_back(block);
    const bool listBroken = [&] {
        if (m_free.empty())
            return m_firstFree != 0;
        char bytes[BlockHeadSize];
        m_file.read(blockOffset(m_free.back()), bytes, BlockHeadSize);
        return word(bytes) != 0;
    }();
    if (!lost.empty() || listBroken) {
        // The list is let go first, so that it never leads into blocks being relinked; then every
        // block outside the chain is linked in order and the header leads to them.
        writeFirstFree(0);
        m_file.sync();
        std::vector<int> all;
        for (int block = 1; block <= m_tableBlocks; ++block)
            if (m_chainIndex[size_t(block)] < 0)
                all.push_back(block);
        for (size_t i = 0; i < all.size(); ++i)
            writeHead(all[i], BlockHead{i + 1 < all.size() ? all[i + 1] : 0, 0, 0});
        m_file.sync();
        m_free = all;
        writeFirstFree(all.empty() ? 0 : all.front());
    }
    // Back links, as the chain's forward links say.
    QByteArray heads(BlockHeadSize, '\0');
    for (size_t i = 0; i < m_chain.size(); ++i) {
        m_file.read(blockOffset(m_chain[i]), heads.data(), BlockHeadSize);
        const int prev = i > 0 ? m_chain[i - 1] : 0;
        if (word(heads.constData() + 2) != prev)
            writeBackLink(m_chain[i], prev);
    }
    writeCounters(currentCounters());
    m_file.sync();
    m_needsRepair = false;
}

void ParadoxTable::scan(const Visitor& visit)
{
    if (m_pending) {
        scanPending(visit);
        return;
    }
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Shared);
    load(&visit);
}

qint64 ParadoxTable::rowCount() const
{
    return m_pending ? m_pending->total() : m_total;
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
    if (m_pending)
        return;
    checkWritable();
    auto lock = std::make_unique<ParadoxFile::Lock>(m_file, ParadoxFile::LockMode::Exclusive);
    // Another program may have written since we last looked: its counters tell.
    if (!m_loaded || !headerAsLeft() ||
        m_file.size() < m_header.headerSize() + qint64(m_fileBlocks) * m_header.blockSize())
        load(nullptr);
    if (!m_spares.empty() && !sparesIntact()) {
        m_spares.clear();
        load(nullptr);
    }
    if (!m_freeLoaded)
        loadFreeList();
    if (m_needsRepair)
        repair();
    m_pending = std::make_unique<ParadoxPendingChain>(m_chain, m_counts, m_header.recordsPerBlock(),
                                                      MaxBlocks + 1);
    m_writeLock = std::move(lock);
}

bool ParadoxTable::headerAsLeft() const
{
    QByteArray counters(ParadoxHeader::CountersSize, '\0');
    m_file.read(ParadoxHeader::CountersOffset, counters.data(), counters.size());
    char firstFree[2] = {};
    m_file.read(ParadoxHeader::FirstFreeOffset, firstFree, 2);
    return counters == m_counterBytes && word(firstFree) == m_firstFree;
}

QByteArray ParadoxTable::headBytes(int block) const
{
    QByteArray head(BlockHeadSize, '\0');
    head.truncate(m_file.read(blockOffset(block), head.data(), BlockHeadSize));
    return head;
}

bool ParadoxTable::sparesIntact() const
{
    for (const int block : m_spares.blocks())
        if (block < 1 || block > m_fileBlocks || m_chainIndex[size_t(block)] >= 0)
            return false;
    return m_spares.intact([this](int block) { return headBytes(block); });
}

void ParadoxTable::releaseSpares()
{
    if (m_spares.empty() || m_pending || m_damaged || !writable())
        return;
    ParadoxFile::Lock lock(m_file, ParadoxFile::LockMode::Exclusive);
    // Spares that are no longer as this table left them are another writer's to put right.
    if (!m_loaded || !headerAsLeft() || !sparesIntact()) {
        m_spares.clear();
        return;
    }
    const std::vector<int> blocks = m_spares.take(m_spares.size());
    for (size_t i = 0; i < blocks.size(); ++i)
        writeHead(blocks[i], BlockHead{i + 1 < blocks.size() ? blocks[i + 1] : m_firstFree, 0, 0});
    m_file.sync();
    writeFirstFree(blocks.front());
    m_file.sync();
    m_free.insert(m_free.begin(), blocks.begin(), blocks.end());
}

void ParadoxTable::endWrite()
{
    m_pending.reset();
    m_writeLock.reset();
}

QByteArray ParadoxTable::pendingRow(int index, int slot) const
{
    const ParadoxPendingChain::Entry& entry = m_pending->entries()[size_t(index)];
    const int source = entry.source(slot);
    if (source < 0)
        return m_pending->record(source);
    QByteArray row(recordSize(), '\0');
    if (m_file.read(blockOffset(entry.disk) + BlockHeadSize + qint64(source) * recordSize(),
                    row.data(), row.size()) != row.size())
        damaged(QStringLiteral("it is truncated"));
    return row;
}

void ParadoxTable::scanPending(const Visitor& visit) const
{
    QByteArray block(m_header.blockSize(), '\0');
    const int rs = recordSize();
    for (const ParadoxPendingChain::Entry& entry : m_pending->entries()) {
        if (entry.count() == 0)
            continue;
        if (entry.disk != 0 &&
            m_file.read(blockOffset(entry.disk), block.data(), block.size()) != block.size())
            damaged(QStringLiteral("it is truncated"));
        for (int slot = 0; slot < entry.count(); ++slot) {
            const int source = entry.source(slot);
            visit({entry.id, slot}, source < 0 ? m_pending->record(source).constData()
                                               : block.constData() + BlockHeadSize + source * rs);
        }
    }
}

ParadoxRowLocation ParadoxTable::locate(ParadoxRowLocation where, QByteArrayView before)
{
    const int index = m_pending->indexOf(where.block);
    if (index >= 0 && where.slot >= 0 && where.slot < m_pending->entries()[size_t(index)].count() &&
        pendingRow(index, where.slot) == before)
        return where;
    // The row has moved: look for it from the start.
    ParadoxRowLocation found{0, 0};
    const int rs = recordSize();
    scanPending([&](ParadoxRowLocation at, const char* record) {
        if (found.block == 0 && std::memcmp(record, before.data(), size_t(rs)) == 0)
            found = at;
    });
    if (found.block != 0)
        return found;
    throw DatabaseError(QStringLiteral("The row was changed or deleted by another program"));
}

std::vector<int> ParadoxTable::takeBlocks(int count, int& fromFreeList)
{
    // The spares first: they are on no list, so nothing need be flushed before they are written.
    // Then free blocks in the list's order, so that a list and a chain made of the same blocks
    // agree on every link but the last; then new blocks at the end of the table.
    std::vector<int> blocks = m_spares.take(count);
    fromFreeList = std::min(count - int(blocks.size()), int(m_free.size()));
    blocks.insert(blocks.end(), m_free.begin(), m_free.begin() + fromFreeList);
    m_free.erase(m_free.begin(), m_free.begin() + fromFreeList);
    if (m_tableBlocks + (count - int(blocks.size())) > MaxBlocks)
        throw DatabaseError(QStringLiteral("The table file %1 is full").arg(path()));
    while (int(blocks.size()) < count)
        blocks.push_back(++m_tableBlocks);
    if (m_tableBlocks > m_fileBlocks) {
        m_fileBlocks = m_tableBlocks;
        m_chainIndex.resize(size_t(m_fileBlocks) + 1, -1);
    }
    return blocks;
}

void ParadoxTable::writeBlocks(const std::vector<int>& blocks,
                               const std::vector<QByteArray>& contents)
{
    // Runs of consecutive blocks go in one write.
    const int bs = m_header.blockSize();
    QByteArray run;
    int runFirst = 0;
    auto flushRun = [&] {
        if (!run.isEmpty())
            m_file.write(blockOffset(runFirst), run.constData(), run.size());
        run.clear();
    };
    for (size_t i = 0; i < blocks.size(); ++i) {
        if (run.isEmpty() || blocks[i] != runFirst + int(run.size() / bs) ||
            run.size() >= 256 * 1024) {
            flushRun();
            runFirst = blocks[i];
        }
        run += contents[i];
    }
    flushRun();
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

void ParadoxTable::letGo(const std::vector<int>& run, bool linksLeadNowhere)
{
    if (m_spares.size() + int(run.size()) > ParadoxSpareBlocks::Most) {
        freeRun(run, linksLeadNowhere);
        return;
    }
    for (const int block : run)
        m_spares.add(block, headBytes(block));
}

void ParadoxTable::freeRun(const std::vector<int>& run, bool linksLeadNowhere)
{
    // Called once the chain passes the run by on the disk. The run was a stretch of the chain, so
    // its blocks already link one to the next: only the last one's link changes, to the list as
    // it is, and the header leads to the first once that link is on the disk (at once when the
    // run was the chain's end, whose last link leads nowhere). The rows the blocks still hold
    // are left as they are: nothing reads a free block's rows, and a block taken from the list
    // is written whole. One block is written however long the run.
    if (run.empty())
        return;
    char link[2];
    putWord(link, m_firstFree);
    m_file.write(blockOffset(run.back()), link, 2);
    if (!linksLeadNowhere)
        m_file.sync();
    writeFirstFree(run.front());
    m_free.insert(m_free.begin(), run.begin(), run.end());
}

ParadoxHeader::Counters ParadoxTable::currentCounters() const
{
    ParadoxHeader::Counters c = ParadoxHeader::readCounters(m_counterBytes.constData());
    c.records = qint32(m_total);
    c.usedBlocks = quint16(m_chain.size());
    c.firstBlock = quint16(m_chain.empty() ? 0 : m_chain.front());
    c.lastBlock = quint16(m_chain.empty() ? 0 : m_chain.back());
    c.fileBlocks = quint16(m_tableBlocks);
    return c;
}

void ParadoxTable::writeCounters(const ParadoxHeader::Counters& counters)
{
    QByteArray bytes(ParadoxHeader::CountersSize, '\0');
    ParadoxHeader::writeCounters(bytes.data(), counters);
    m_file.write(ParadoxHeader::CountersOffset, bytes.constData(), bytes.size());
    m_counterBytes = bytes;
}

void ParadoxTable::writeFirstFree(int block)
{
    char bytes[2];
    putWord(bytes, block);
    m_file.write(ParadoxHeader::FirstFreeOffset, bytes, 2);
    m_firstFree = block;
}

void ParadoxTable::sync()
{
    m_file.sync();
}

std::unordered_map<int, int> ParadoxTable::commit()
{
    using Entry = ParadoxPendingChain::Entry;
    const std::vector<Entry>& entries = m_pending->entries();
    std::unordered_map<int, int> moved;
    if (!m_pending->changed())
        return moved;
    const int n = int(m_chain.size());
    int first = -1;
    int last = -1;
    for (int k = 0; k < int(entries.size()); ++k)
        if (entries[size_t(k)].touched) {
            first = first < 0 ? k : first;
            last = k;
        }
    const int rs = recordSize();
    const int bs = m_header.blockSize();
    const int perBlock = m_header.recordsPerBlock();
    // Whether the entry's rows begin with its rows on the disk, in place.
    auto keepsDiskRows = [](const Entry& e, int upTo) {
        for (int slot = 0; slot < upTo; ++slot)
            if (e.rows[size_t(slot)] != slot)
                return false;
        return true;
    };
    auto setChain = [&](std::vector<int> chain, std::vector<int> counts) {
        for (const int block : m_chain)
            m_chainIndex[size_t(block)] = -1;
        m_chain = std::move(chain);
        m_counts = std::move(counts);
        for (size_t i = 0; i < m_chain.size(); ++i)
            m_chainIndex[size_t(m_chain[i])] = int(i);
        m_total = m_pending->total();
    };

    const Entry& firstEntry = entries[size_t(first)];
    if (first == last && first < n && firstEntry.count() > 0 &&
        firstEntry.count() < firstEntry.diskCount &&
        keepsDiskRows(firstEntry, firstEntry.count())) {
        // Only rows at a block's end went: its count lets them go, in one write of its head.
        writeHead(firstEntry.disk,
                  BlockHead{first + 1 < n ? m_chain[size_t(first) + 1] : 0,
                            first > 0 ? m_chain[size_t(first) - 1] : 0, firstEntry.count()});
        m_counts[size_t(first)] = firstEntry.count();
        m_total = m_pending->total();
        writeCounters(currentCounters());
        sync();
        moved[firstEntry.id] = firstEntry.disk;
        return moved;
    }

    // Rows of the entries from..to, packed into blocks in order, with the blocks they go to.
    struct Copies
    {
        std::vector<int> blocks;
        int fromFreeList = 0;
    };
    auto rowsOf = [&](int from, int to) {
        qint64 rows = 0;
        for (int k = from; k < to; ++k)
            rows += entries[size_t(k)].count();
        return rows;
    };
    // Writes the rows of entries from..to (those of the last disk block from its slot skip on)
    // into the blocks, linked before..after; ids of the entries go to where their first row went.
    auto writeCopies = [&](int from, int to, int skip, const std::vector<int>& blocks, int before,
                           int after) {
        std::vector<QByteArray> contents;
        std::vector<int> targets;
        QByteArray current(bs, '\0');
        // The disk blocks the rows come from, read a run at a time where they follow each other
        // on the disk as in the chain (as a table written in order has them).
        QByteArray diskRun;
        int diskFirst = 0;
        int diskBlocks = 0;
        auto diskBlock = [&](int k) {
            const int block = entries[size_t(k)].disk;
            if (block < diskFirst || block >= diskFirst + diskBlocks) {
                int count = 1;
                while (count < ScanChunkBlocks && k + count < to &&
                       entries[static_cast<size_t>(k) + static_cast<size_t>(count)].disk ==
                           block + count)
                    ++count;
                diskRun.resize(qint64(count) * bs);
                if (m_file.read(blockOffset(block), diskRun.data(), diskRun.size()) !=
                    diskRun.size())
                    damaged(QStringLiteral("it is truncated"));
                diskFirst = block;
                diskBlocks = count;
            }
            return diskRun.constData() + qint64(block - diskFirst) * bs;
        };
        int filled = 0;
        size_t out = 0;
        auto finishBlock = [&] {
            writeBlockHead(current.data(),
                           BlockHead{out + 1 < blocks.size() ? blocks[out + 1] : after,
                                     out > 0 ? blocks[out - 1] : before, filled});
            contents.push_back(current);
            targets.push_back(blocks[out]);
            ++out;
            current.fill('\0');
            filled = 0;
            if (contents.size() >= size_t(ScanChunkBlocks)) {
                writeBlocks(targets, contents);
                contents.clear();
                targets.clear();
            }
        };
        for (int k = from; k < to; ++k) {
            const Entry& e = entries[size_t(k)];
            const int start = k == from ? skip : 0;
            if (e.count() <= start) {
                if (start == 0)
                    moved[e.id] = 0;
                continue;
            }
            const char* disk = e.disk != 0 ? diskBlock(k) : nullptr;
            if (start == 0)
                moved[e.id] = blocks[out];
            for (int slot = start; slot < e.count(); ++slot) {
                const int source = e.source(slot);
                std::memcpy(current.data() + BlockHeadSize + filled * rs,
                            source < 0 ? m_pending->record(source).constData()
                                       : disk + BlockHeadSize + source * rs,
                            size_t(rs));
                if (++filled == perBlock)
                    finishBlock();
            }
        }
        if (filled > 0)
            finishBlock();
        writeBlocks(targets, contents);
    };
    auto take = [&](qint64 rows) {
        Copies copies;
        copies.blocks = takeBlocks(int((rows + perBlock - 1) / perBlock), copies.fromFreeList);
        return copies;
    };
    auto freeHead = [&] { return m_free.empty() ? 0 : m_free.front(); };

    if (n == 0 ||
        (first >= n - 1 && (first > n - 1 || (firstEntry.count() >= firstEntry.diskCount &&
                                              keepsDiskRows(firstEntry, firstEntry.diskCount))))) {
        // Rows added at the end: into the free place after the last block's last row and into
        // blocks after it, where no reader looks; then the last block's head (its count and its
        // link to the new blocks, one write) or the header's first block takes them in.
        const int lastBlock = n > 0 ? m_chain.back() : 0;
        const int lastCount = n > 0 ? entries[size_t(n) - 1].count() : 0;
        if (n > 0 && lastCount > firstEntry.diskCount && first == n - 1) {
            QByteArray rows;
            for (int slot = firstEntry.diskCount; slot < lastCount; ++slot)
                rows += m_pending->record(firstEntry.source(slot));
            m_file.write(blockOffset(lastBlock) + BlockHeadSize + qint64(firstEntry.diskCount) * rs,
                         rows.constData(), rows.size());
        }
        const int from = std::max(n, 0);
        const Copies copies = take(rowsOf(from, int(entries.size())));
        // The new blocks lead only among themselves and end, so they may be written while the
        // free list still leads to them.
        writeCopies(from, int(entries.size()), 0, copies.blocks, lastBlock, 0);
        if (copies.fromFreeList > 0)
            writeFirstFree(freeHead());
        sync();
        if (lastBlock != 0)
            writeHead(lastBlock, BlockHead{copies.blocks.empty() ? 0 : copies.blocks.front(),
                                           n > 1 ? m_chain[size_t(n) - 2] : 0, lastCount});
        std::vector<int> chain = m_chain;
        std::vector<int> counts = m_counts;
        if (n > 0)
            counts.back() = lastCount;
        const qint64 added = rowsOf(from, int(entries.size()));
        for (size_t b = 0; b < copies.blocks.size(); ++b) {
            chain.push_back(copies.blocks[b]);
            counts.push_back(int(std::min<qint64>(perBlock, added - qint64(b) * perBlock)));
        }
        setChain(std::move(chain), std::move(counts));
        writeCounters(currentCounters());
        sync();
        if (n > 0)
            moved[entries[size_t(n) - 1].id] = lastBlock;
        return moved;
    }

    // Changed rows: the blocks from the first changed one to the last (to the end when rows were
    // added) are copied out of the chain, packed; one link then leads to the copies in their
    // place, and the blocks they replace go to the free list.
    const int i = first;
    const int j = last >= n - 1 ? n : last + 1;
    const int to = j == n ? int(entries.size()) : j;
    const int before = i > 0 ? m_chain[size_t(i) - 1] : 0;
    const int after = j < n ? m_chain[size_t(j)] : 0;
    const qint64 rows = rowsOf(i, to);
    const Copies copies = take(rows);
    if (j < n && copies.fromFreeList > 0) {
        // The copies lead back into the chain: the blocks leave the free list first.
        writeFirstFree(freeHead());
        sync();
    }
    writeCopies(i, to, 0, copies.blocks, before, after);
    if (j == n && copies.fromFreeList > 0)
        writeFirstFree(freeHead());
    if (!copies.blocks.empty() || copies.fromFreeList > 0)
        sync();
    const std::vector<int> freed(m_chain.begin() + i, m_chain.begin() + j);
    std::vector<int> chain(m_chain.begin(), m_chain.begin() + i);
    std::vector<int> counts(m_counts.begin(), m_counts.begin() + i);
    for (size_t b = 0; b < copies.blocks.size(); ++b) {
        chain.push_back(copies.blocks[b]);
        counts.push_back(int(std::min<qint64>(perBlock, rows - qint64(b) * perBlock)));
    }
    chain.insert(chain.end(), m_chain.begin() + j, m_chain.end());
    counts.insert(counts.end(), m_counts.begin() + j, m_counts.end());
    linkAfter(before, copies.blocks.empty() ? after : copies.blocks.front());
    setChain(std::move(chain), std::move(counts));
    writeCounters(currentCounters());
    writeBackLink(after, copies.blocks.empty() ? before : copies.blocks.back());
    sync();
    letGo(freed, j == n);
    return moved;
}

ParadoxRowLocation ParadoxTable::append(QByteArrayView record)
{
    return appendRows({record.toByteArray()}).front();
}

std::vector<ParadoxRowLocation> ParadoxTable::appendRows(const std::vector<QByteArray>& records)
{
    for (const QByteArray& record : records)
        checkRecordSize(record);
    beginWrite();
    std::vector<ParadoxRowLocation> locations;
    locations.reserve(records.size());
    for (const QByteArray& record : records) {
        const auto [index, slot] = m_pending->append(record);
        locations.push_back({m_pending->entries()[size_t(index)].id, slot});
    }
    if (m_syncDeferred)
        return locations;
    const auto moved = finish();
    // Appended rows keep their places in their blocks.
    for (ParadoxRowLocation& at : locations)
        at.block = moved.at(at.block);
    return locations;
}

void ParadoxTable::checkRecordSize(QByteArrayView record) const
{
    if (record.size() != recordSize())
        throw DatabaseError(
            QStringLiteral("A row of the wrong size was written to %1").arg(path()));
}

ParadoxRowLocation ParadoxTable::beginChange(ParadoxRowLocation where, QByteArrayView before)
{
    checkRecordSize(before);
    beginWrite();
    try {
        return locate(where, before);
    } catch (...) {
        if (!m_syncDeferred)
            endWrite();
        throw;
    }
}

ParadoxChange ParadoxTable::update(ParadoxRowLocation where, QByteArrayView before,
                                   QByteArrayView after)
{
    checkRecordSize(after);
    const ParadoxRowLocation at = beginChange(where, before);
    m_pending->update(m_pending->indexOf(at.block), at.slot, after);
    if (m_syncDeferred)
        return {at, at.block};
    const auto moved = finish();
    return {at, moved.at(at.block)};
}

ParadoxChange ParadoxTable::remove(ParadoxRowLocation where, QByteArrayView before)
{
    const ParadoxRowLocation at = beginChange(where, before);
    const int index = m_pending->indexOf(at.block);
    m_pending->remove(index, at.slot);
    if (m_syncDeferred)
        return {at, m_pending->entries()[size_t(index)].count() > 0 ? at.block : 0};
    const auto moved = finish();
    return {at, moved.at(at.block)};
}

std::unordered_map<int, int> ParadoxTable::finish()
{
    try {
        auto moved = commit();
        endWrite();
        return moved;
    } catch (...) {
        // What is on the disk is read again by the next write; blocks this write may have
        // left neither in the chain nor on the list are put right then.
        endWrite();
        m_loaded = false;
        m_spares.clear();
        throw;
    }
}

void ParadoxTable::flush()
{
    if (m_pending)
        finish();
}

void ParadoxTable::setSyncDeferred(bool deferred)
{
    m_syncDeferred = deferred;
    if (!deferred)
        flush();
}

} // namespace shelvix::platform
