/*
 * Reads and writes the little-endian header of a Paradox table. parse checks the values one after
 * another: file type, version, block size, header size, password, field count and record size. It
 * then walks the field list, summing the sizes into offsets, and reads the field names. build lays
 * out a new header for an empty table, and readCounters and writeCounters move the 12 bytes of
 * chain counters in and out of a buffer.
 */
#include "platform/paradox/ParadoxHeader.h"

#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxTextCodec.h"

#include <cstring>

namespace shelvix::platform {

namespace {

quint16 word(const char* p)
{
    // Little-endian: the bytes 0x34 0x12 read as 0x1234.
    return quint16(quint8(p[0]) | (quint8(p[1]) << 8));
}

quint32 dword(const char* p)
{
    // The low word comes first, so the bytes 01 00 02 00 read as 0x00020001.
    return quint32(word(p)) | (quint32(word(p + 2)) << 16);
}

void putWord(char* p, quint16 v)
{
    p[0] = char(v & 0xFF);
    p[1] = char(v >> 8);
}

void putDword(char* p, quint32 v)
{
    putWord(p, quint16(v & 0xFFFF));
    putWord(p + 2, quint16(v >> 16));
}

[[noreturn]] void damaged(const QString& path, const QString& what)
{
    throw DatabaseError(
        QStringLiteral("The table file %1 is damaged or not a Paradox table: %2").arg(path, what));
}

// The table name kept in the header is longer from Paradox 7 on.
int tableNameLength(int fileVersion)
{
    return fileVersion >= 12 ? 261 : 79;
}

} // namespace

ParadoxHeader ParadoxHeader::parse(const QByteArray& bytes, qint64 fileSize, const QString& path)
{
    // An empty file gets its own message, ahead of the check for a file shorter than a header.
    if (fileSize == 0)
        damaged(path, QStringLiteral("the file is empty"));
    if (bytes.size() < FixedPartSize)
        damaged(path, QStringLiteral("the file is too short to hold a table header"));
    const char* h = bytes.constData();
    ParadoxHeader header;
    header.m_recordSize = word(h + 0x00);
    header.m_headerSize = word(h + 0x02);
    header.m_fileType = quint8(h[0x04]);
    const int maxTableSize = quint8(h[0x05]);
    header.m_fileVersion = quint8(h[0x39]);

    // File type 0 is keyed and 2 is non-keyed, as keyed() reads it; every other type is refused.
    if (header.m_fileType != 0 && header.m_fileType != 2)
        damaged(path,
                QStringLiteral("it is not a data table (file type %1)").arg(header.m_fileType));
    if (header.m_fileVersion < 3 || header.m_fileVersion > 12)
        damaged(path, QStringLiteral("unknown table version %1").arg(header.m_fileVersion));
    switch (maxTableSize) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 8:
    case 16:
    case 32:
        // The code counts units of 0x400 bytes, and only the listed codes are accepted: code 2
        // gives blocks of 2048 bytes.
        header.m_blockSize = maxTableSize * 0x400;
        break;
    default:
        damaged(path, QStringLiteral("unknown block size code %1").arg(maxTableSize));
    }
    const bool hasDataPart = header.m_fileVersion >= 5;
    const int fieldInfoStart = hasDataPart ? DataPartSize : FixedPartSize;
    // The header size must cover the part before the field list and fit both the bytes read and
    // the file, since the field list is read from those bytes up to this size.
    if (header.m_headerSize < fieldInfoStart || header.m_headerSize > bytes.size() ||
        header.m_headerSize > fileSize)
        damaged(path,
                QStringLiteral("header size %1 does not fit the file").arg(header.m_headerSize));
    // Tables from version 4 on keep their password key at 0x5C (0x25 then holds a fixed mark).
    if (hasDataPart ? dword(h + 0x5C) != 0 : dword(h + 0x25) != 0)
        throw DatabaseError(
            QStringLiteral("The table file %1 is password-protected; it cannot be opened")
                .arg(path));

    // Read as signed 16 bits, so a word of 0x8000 or more gives a negative count and fails the
    // check.
    const int numFields = qint16(word(h + 0x21));
    if (numFields < 1 || numFields > 255)
        damaged(path, QStringLiteral("absurd field count %1").arg(numFields));
    // Six bytes of each block are kept out of the record space, the same six that recordsPerBlock
    // subtracts. With 2048-byte blocks a record may be up to 2042 bytes, and records of 100 bytes
    // fit 20 to a block.
    if (header.m_recordSize < 1 || header.m_recordSize > header.m_blockSize - 6)
        damaged(path,
                QStringLiteral("record size %1 does not fit a block").arg(header.m_recordSize));
    // Headers without the data part, and headers that store zero, fall back to code page 437.
    header.m_codePage = hasDataPart ? word(h + 0x6A) : 437;
    if (header.m_codePage == 0)
        header.m_codePage = 437;

    // Field types and sizes, then the name pointers, the table name and the field names.
    const int limit = header.m_headerSize;
    int pos = fieldInfoStart;
    // Each field takes two bytes: its type, then its size.
    if (pos + numFields * 2 > limit)
        damaged(path, QStringLiteral("the field list runs past the header"));
    int offset = 0;
    for (int i = 0; i < numFields; ++i) {
        const quint8 type = quint8(h[pos + i * 2]);
        const int size = quint8(h[pos + i * 2 + 1]);
        if (!isKnownParadoxFieldType(type))
            damaged(path, QStringLiteral("field %1 has unknown type %2").arg(i + 1).arg(type));
        ParadoxField field;
        field.type = ParadoxFieldType(type);
        field.size = size;
        // Offsets are the running sum of the earlier sizes: fields of 10, 4 and 8 bytes lie at 0,
        // 10 and 14.
        field.offset = offset;
        if (!isValidParadoxFieldSize(field.type, size))
            damaged(path, QStringLiteral("field %1 has absurd size %2").arg(i + 1).arg(size));
        offset += size;
        header.m_fields.push_back(field);
    }
    // The sizes must add up to the record size, so that every byte of a record belongs to exactly
    // one field.
    if (offset != header.m_recordSize)
        damaged(path, QStringLiteral("field sizes add up to %1, not the record size %2")
                          .arg(offset)
                          .arg(header.m_recordSize));
    // Skips the 4 bytes and the 4 per field that come before the table name, then the table name
    // itself, to reach the field names.
    pos += numFields * 2 + 4 + numFields * 4 + tableNameLength(header.m_fileVersion);
    const ParadoxTextCodec codec(header.m_codePage);
    for (ParadoxField& field : header.m_fields) {
        if (pos >= limit)
            damaged(path, QStringLiteral("the field names run past the header"));
        const char* start = h + pos;
        // The search stops at the header size, so a name with no zero byte inside the header is
        // rejected instead of being read past its end.
        const void* end = std::memchr(start, 0, size_t(limit - pos));
        if (!end)
            damaged(path, QStringLiteral("the field names run past the header"));
        const int length = int(static_cast<const char*>(end) - start);
        // Names are decoded in the table's own code page.
        field.name = codec.decode(QByteArrayView(start, length));
        pos += length + 1;
    }
    return header;
}

QByteArray ParadoxHeader::build(const std::vector<NewField>& fields, int codePage, int blockSize,
                                const QString& tableName, int version)
{
    const bool hasDataPart = version >= 5;
    const int fieldInfoStart = hasDataPart ? DataPartSize : FixedPartSize;
    const ParadoxTextCodec codec(codePage);
    int recordSize = 0;
    for (const NewField& f : fields)
        recordSize += f.size;

    QByteArray names;
    for (const NewField& f : fields)
        names += codec.encode(f.name, 255) + '\0';
    // Eight bytes per field: two for type and size, four for the pointer and two for the field
    // number. The names are counted with their zero bytes.
    const int needed = fieldInfoStart + int(fields.size()) * 8 + 4 + tableNameLength(version) +
                       int(names.size()) + int(fields.size()) * 2 + 16;
    // Rounded up to a multiple of 0x800: a need of 1000 bytes gives 2048, and a need of 2049 gives
    // 4096.
    const int headerSize = (needed + 0x7FF) / 0x800 * 0x800;

    // The buffer starts zeroed, so the counters, the pointers and every byte not set below stay
    // zero, and the table starts with no records.
    QByteArray bytes(headerSize, '\0');
    char* h = bytes.data();
    putWord(h + 0x00, quint16(recordSize));
    putWord(h + 0x02, quint16(headerSize));
    h[0x04] = 2; // non-keyed data table
    // The reverse of the code that parse reads: blocks of 2048 bytes store 2.
    h[0x05] = char(blockSize / 0x400);
    putWord(h + 0x21, quint16(fields.size()));
    h[0x39] = char(version);
    putWord(h + 0x51, quint16(headerSize));
    if (hasDataPart) {
        putDword(h + 0x25, 0xFF00FF00);
        putWord(h + 0x58, 0x0105);
        putWord(h + 0x5A, 0x0105);
        putWord(h + 0x64, quint16(fields.size() + 1));
        putWord(h + 0x68, quint16(fields.size()));
        putWord(h + 0x6A, quint16(codePage));
    }

    int pos = fieldInfoStart;
    for (const NewField& f : fields) {
        h[pos++] = char(f.type);
        h[pos++] = char(f.size);
    }
    pos += 4 + int(fields.size()) * 4; // run-time pointers, kept zero
    // One byte shorter than the slot, so a zero byte always ends the name.
    const QByteArray name = codec.encode(tableName, tableNameLength(version) - 1);
    std::memcpy(h + pos, name.constData(), size_t(name.size()));
    pos += tableNameLength(version);
    std::memcpy(h + pos, names.constData(), size_t(names.size()));
    pos += int(names.size());
    for (int i = 0; i < int(fields.size()); ++i, pos += 2)
        putWord(h + pos, quint16(i + 1));
    std::memcpy(h + pos, "ascii", 5);
    return bytes;
}

// p must point at CountersOffset in a header: a dword record count, then four words, 12 bytes in
// all.
ParadoxHeader::Counters ParadoxHeader::readCounters(const char* p)
{
    Counters c;
    c.records = qint32(dword(p));
    c.usedBlocks = word(p + 4);
    c.fileBlocks = word(p + 6);
    c.firstBlock = word(p + 8);
    c.lastBlock = word(p + 10);
    return c;
}

void ParadoxHeader::writeCounters(char* p, const Counters& c)
{
    putDword(p, quint32(c.records));
    putWord(p + 4, c.usedBlocks);
    putWord(p + 6, c.fileBlocks);
    putWord(p + 8, c.firstBlock);
    putWord(p + 10, c.lastBlock);
}

} // namespace shelvix::platform
