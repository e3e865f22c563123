#pragma once

#include "platform/paradox/ParadoxField.h"

#include <QByteArray>
#include <QString>
#include <vector>

namespace shelvix::platform {

// The header of a Paradox table file (.DB): the record and block geometry, the counters of the
// block chain, the field list and the code page. It is parsed from the file's first bytes and
// checked before anything else is read; a header that does not make sense is rejected with a
// description of what is wrong.
//
// Only the chain counters (record count, blocks in use, blocks in the file, first and last
// block) and the first block of the free list are ever written back; every other header byte
// stays as it was.
class ParadoxHeader
{
public:
    // Offsets of the header values this reader uses.
    static constexpr int CountersOffset = 0x06; // record count .. last block, 12 bytes
    static constexpr int CountersSize = 12;
    static constexpr int FirstFreeOffset = 0x4D; // the first block of the free list, a word
    static constexpr int FixedPartSize = 0x58;   // tables of version 3
    static constexpr int DataPartSize = 0x78;    // tables of version 4 and later

    // Parses and checks the header. fileSize is the size of the whole file. Throws DatabaseError
    // naming path and the fault.
    static ParadoxHeader parse(const QByteArray& headerBytes, qint64 fileSize, const QString& path);

    // The header of a new, empty non-keyed table; version 12 is the Paradox 7 layout (3 and 4
    // are the 3.x layouts, which name no code page).
    struct NewField
    {
        QString name;
        ParadoxFieldType type;
        int size;
    };
    static QByteArray build(const std::vector<NewField>& fields, int codePage, int blockSize,
                            const QString& tableName, int version = 12);

    int recordSize() const { return m_recordSize; }
    int headerSize() const { return m_headerSize; }
    int blockSize() const { return m_blockSize; }
    int fileType() const { return m_fileType; }
    int fileVersion() const { return m_fileVersion; }
    int codePage() const { return m_codePage; }
    bool keyed() const { return m_fileType == 0; }
    int recordsPerBlock() const { return (m_blockSize - 6) / m_recordSize; }
    const std::vector<ParadoxField>& fields() const { return m_fields; }

    // Chain counters as stored in the header.
    struct Counters
    {
        qint32 records = 0;
        quint16 usedBlocks = 0;
        quint16 fileBlocks = 0;
        quint16 firstBlock = 0;
        quint16 lastBlock = 0;
    };
    static Counters readCounters(const char* p); // from CountersOffset
    static void writeCounters(char* p, const Counters& c);

private:
    int m_recordSize = 0;
    int m_headerSize = 0;
    int m_blockSize = 0;
    int m_fileType = 0;
    int m_fileVersion = 0;
    int m_codePage = 0;
    std::vector<ParadoxField> m_fields;
};

} // namespace shelvix::platform
