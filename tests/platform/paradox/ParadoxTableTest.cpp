/*
 * Checks a table file's round trip of values, the text codec's cutting to a byte width, a random
 * mix of appends, updates and deletes against an in-memory model, and that writes leave foreign
 * header bytes alone. Every table uses ParadoxTestTable's three fields, and every file lives in a
 * QTemporaryDir that is removed after the test. Rows are tracked as a location plus the record's
 * bytes, because update and remove take both. After each update or remove, followChange moves the
 * stored locations. Header counters are read from the file on disk, so they show what a reopen
 * would see.
 */
#include "ParadoxTestTable.h"
#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxTextCodec.h"
#include "platform/paradox/ParadoxValue.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

namespace shelvix::platform {

using namespace ParadoxTestTable;

namespace {

// Little-endian 16-bit word at the offset: the bytes 0x34 then 0x12 give 0x1234.
int word(const QByteArray& bytes, int at)
{
    return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
}

// Reads the file anew on each call and slices the counters block, so the result shows what was
// written to disk rather than what a table object holds in memory.
QByteArray counters(const QString& path)
{
    return test::TestFiles::read(path).mid(ParadoxHeader::CountersOffset,
                                           ParadoxHeader::CountersSize);
}

// A zero number must read back as a valid 0.0, but a missing number and an empty NOTE must read
// back as no value. Alpha text is cut to its 20-character width: "a text far longer than twenty"
// keeps its first 20 characters, "a text far longer th".
TEST(ParadoxTable, ValuesSurviveReopenAndEmptyNumberIsNotZero)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.DB"));
    ParadoxTable::create(path, fields());
    {
        ParadoxTable table(path);
        table.append(record(table, QStringLiteral("Crème brûlée"), 0.0, QStringLiteral("zero")));
        table.append(record(table, QStringLiteral("empty"), std::nullopt));
        table.append(record(table, QStringLiteral("negative"), -12.345));
        table.append(record(table, QStringLiteral("a text far longer than twenty"), 1e300));
    }
    ParadoxTable table(path);
    std::vector<QVariantList> read;
    // scan hands over each row's raw record, and the test decodes it field by field with the
    // table's own codec.
    table.scan([&](ParadoxRowLocation, const char* r) {
        const QByteArrayView bytes(r, table.recordSize());
        QVariantList row;
        for (const ParadoxField& f : table.fields())
            row << ParadoxValue::read(f, bytes, table.codec());
        read.push_back(row);
    });
    ASSERT_EQ(read.size(), 4u);
    EXPECT_EQ(read[0][0].toString(), QStringLiteral("Crème brûlée"));
    EXPECT_TRUE(read[0][1].isValid());
    EXPECT_EQ(read[0][1].toDouble(), 0.0);
    EXPECT_FALSE(read[1][1].isValid());
    EXPECT_FALSE(read[1][2].isValid());
    EXPECT_EQ(read[2][1].toDouble(), -12.345);
    EXPECT_EQ(read[3][0].toString(), QStringLiteral("a text far longer th"));
    EXPECT_EQ(read[3][1].toDouble(), 1e300);
    // The table was created without a code page, so the header must record 1252.
    EXPECT_EQ(table.header().codePage(), 1252);
}

// One encode case: the code page, the input text, the byte width it must fit, and the text
// expected after decoding the cut bytes.
struct CutCase
{
    int codePage;
    QString text;
    int width;
    QString expected;
};

// A timestamp's milliseconds are a double in the record; one that is no date (NaN, infinite,
// huge, negative) is damage and reads as no value, never as undefined arithmetic.
TEST(ParadoxValue, TimestampsOutsideTheCalendarReadAsNoValue)
{
    const ParadoxField field{QStringLiteral("WHEN"), ParadoxFieldType::Timestamp, 8, 0};
    const ParadoxTextCodec codec(1252);
    // Stores the milliseconds as the 8-byte number and reads them back through the timestamp
    // field.
    const auto read = [&](double ms) {
        QByteArray record(8, '\0');
        ParadoxValue::writeNumber(record.data(), ms);
        return ParadoxValue::read(field, record, codec);
    };
    const double infinity = std::numeric_limits<double>::infinity();
    // Day 3652060 is the first day past year 9999 (see the last check below), so 3652060 ×
    // 86400000 ms is already out of range, as are negative, huge and non-finite values.
    for (const double damaged : {std::nan(""), -std::nan(""), infinity, -infinity, 1e300, -1e300,
                                 -1.0, 9.3e18, 3652060.0 * 86400000.0})
        EXPECT_FALSE(read(damaged).isValid()) << damaged;
    // 1 January of year 1 (day 1), 00:00:01, and the last millisecond of year 9999.
    EXPECT_EQ(read(86400000.0 + 1000).toDateTime(), QDateTime(QDate(1, 1, 1), QTime(0, 0, 1)));
    // One millisecond before day 3652060 is the last valid instant: 31 December 9999,
    // 23:59:59.999.
    EXPECT_EQ(read(3652060.0 * 86400000.0 - 1).toDateTime(),
              QDateTime(QDate(9999, 12, 31), QTime(23, 59, 59, 999)));
}

TEST(ParadoxTextCodec, CutsToWidthWithoutSplittingACharacter)
{
    // The multibyte cases must stop before a character whose bytes would not all fit. In code page
    // 932, "日本語" takes 6 bytes, so a width of 5 keeps only the 4 bytes of "日本". A character the
    // code page lacks, and the NUL, each become "?".
    const CutCase cases[] = {
        {1252, QStringLiteral("abcdef"), 4, QStringLiteral("abcd")},
        {1252, QStringLiteral("€uro"), 2, QStringLiteral("€u")},
        {1252, QStringLiteral("日本"), 4, QStringLiteral("??")}, // not in the code page
        {932, QStringLiteral("日本語"), 5, QStringLiteral("日本")},
        {932, QStringLiteral("a日本"), 4, QStringLiteral("a日")},
        {936, QStringLiteral("中文字"), 3, QStringLiteral("中")},
        {437, QStringLiteral("Ä½"), 2, QStringLiteral("Ä½")},
        // ASCII between other characters, and a NUL, which the field cannot hold.
        {932, QStringLiteral("ab日c"), 4, QStringLiteral("ab日")},
        {932, QStringLiteral("x日y本z"), 6, QStringLiteral("x日y本")},
        {850, QStringLiteral("Café au lait"), 6, QStringLiteral("Café a")},
        {1252, QString::fromUtf16(u"a\0b", 3), 3, QStringLiteral("a?b")},
    };
    for (const CutCase& c : cases) {
        const ParadoxTextCodec codec(c.codePage);
        const QByteArray bytes = codec.encode(c.text, c.width);
        // The width is only an upper bound: the 932 case with width 5 yields 4 bytes.
        EXPECT_LE(bytes.size(), c.width) << c.codePage;
        EXPECT_EQ(codec.decode(bytes), c.expected) << c.codePage << " " << c.text.toStdString();
    }
}

// Random appends, updates and deletes against a list kept in memory, on every table version and
// several block sizes: the file always reads back as the list, in order, also after a reopen,
// and emptied blocks are taken again instead of growing the file.
struct Geometry
{
    int version;
    int blockSize;
};

// Holds no state of its own; each Geometry value below runs ChangesMatchAModelAcrossReopens once.
class ParadoxTableGeometry : public ::testing::TestWithParam<Geometry>
{
};

TEST_P(ParadoxTableGeometry, ChangesMatchAModelAcrossReopens)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.DB"));
    ParadoxTable::create(path, fields(), 1252, GetParam().blockSize, GetParam().version);
    auto table = std::make_unique<ParadoxTable>(path);
    std::vector<Row> list;
    QStringList model;
    // The seed comes from the parameters, so each geometry replays a fixed sequence; version 12
    // with 1024-byte blocks seeds 1201024.
    std::mt19937 random(GetParam().version * 100000 + GetParam().blockSize);
    // Replaces the table object and rebuilds list from a fresh scan, so every location afterwards
    // comes from the file, not from earlier results.
    auto reopen = [&] {
        table = std::make_unique<ParadoxTable>(path);
        list = rows(*table);
    };
    reopen();
    // Records per block after the block's 6 leading bytes; with 1024-byte blocks and 58-byte
    // records this would be (1024 − 6) / 58 = 17.
    const int perBlock = (GetParam().blockSize - 6) / table->recordSize();
    const int steps = 90;
    for (int step = 0; step < steps; ++step) {
        // Dice 0–5 append (about 60%), 6–7 update and 8–9 delete; an empty list always appends.
        const int dice = int(random() % 10);
        if (list.empty() || dice < 6) {
            const QString name = QStringLiteral("n%1").arg(step);
            const QByteArray bytes = record(*table, name, step);
            list.push_back({table->append(bytes), bytes});
            model << name;
        } else {
            const int i = int(random() % list.size());
            if (dice < 8) {
                const QString name = QStringLiteral("u%1").arg(step);
                const QByteArray bytes = record(*table, name, -step, QStringLiteral("changed"));
                const ParadoxChange change =
                    table->update(list[size_t(i)].location, list[size_t(i)].bytes, bytes);
                // An update keeps every slot (removed is false), but when the change names a
                // copied block, all rows of the old block move to it.
                followChange(list, change, false);
                list[size_t(i)].bytes = bytes;
                model[i] = name;
            } else {
                const ParadoxChange change =
                    table->remove(list[size_t(i)].location, list[size_t(i)].bytes);
                // The row is erased before followChange, so only the remaining rows behind it in
                // its block shift down one slot.
                list.erase(list.begin() + i);
                followChange(list, change, true);
                model.removeAt(i);
            }
        }
        // At steps 29, 59 and 89, the names in scan order after a reopen must equal the model, and
        // the header's record counter its size.
        if (step % 30 == 29) {
            reopen();
            ASSERT_EQ(names(*table), model) << "step " << step;
            const auto c = ParadoxHeader::readCounters(counters(path).constData());
            EXPECT_EQ(c.records, model.size());
        }
    }
    // Emptying the table frees every block; filling it again reuses them.
    reopen();
    // Removes rows from the last scanned one back to the first. Afterwards the header must count
    // no records, no used blocks and no first block.
    while (!list.empty()) {
        table->remove(list.back().location, list.back().bytes);
        list.pop_back();
    }
    const auto emptied = ParadoxHeader::readCounters(counters(path).constData());
    EXPECT_EQ(emptied.records, 0);
    EXPECT_EQ(emptied.usedBlocks, 0);
    EXPECT_EQ(emptied.firstBlock, 0);
    std::vector<QByteArray> refill;
    for (int i = 0; i < perBlock * 2; ++i)
        refill.push_back(record(*table, QStringLiteral("r%1").arg(i)));
    table->appendRows(refill);
    const auto refilled = ParadoxHeader::readCounters(counters(path).constData());
    // The two blocks must come from the free list: if emptying left 5 file blocks, the count stays
    // 5, and it grows only when fewer than 2 existed.
    EXPECT_EQ(refilled.fileBlocks, std::max<int>(emptied.fileBlocks, 2));
    EXPECT_EQ(refilled.usedBlocks, 2);
    reopen();
    EXPECT_EQ(int(list.size()), perBlock * 2);
}

// The name generator turns each parameter into a test name such as v12_16384.
INSTANTIATE_TEST_SUITE_P(VersionsAndBlockSizes, ParadoxTableGeometry,
                         ::testing::Values(Geometry{3, 1024}, Geometry{4, 2048}, Geometry{5, 1024},
                                           Geometry{9, 3072}, Geometry{10, 4096},
                                           Geometry{12, 1024}, Geometry{12, 16384},
                                           Geometry{12, 32768}),
                         [](const auto& info) {
                             return QStringLiteral("v%1_%2")
                                 .arg(info.param.version)
                                 .arg(info.param.blockSize)
                                 .toStdString();
                         });

TEST(ParadoxTable, LeavesHeaderBytesItDoesNotOwnUntouched)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.DB"));
    ParadoxTable::create(path, fields(), 1252, 1024);
    // Mark bytes another program keeps (flags, change counts, update time, unknowns, the tail).
    QByteArray bytes = test::TestFiles::read(path);
    // Marks header bytes that the table code has no reason to write, plus the file's last byte, so
    // any stray write to them shows up as a changed value.
    for (int at : {0x12, 0x13, 0x14, 0x2B, 0x2C, 0x2D, 0x2E, 0x3C, 0x48, 0x50, 0x60, 0x61, 0x62,
                   0x63, 0x6C, 0x6F, 0x70, 0x74, 0x77})
        bytes[at] = char(0xA5);
    bytes[bytes.size() - 1] = char(0x5A);
    test::TestFiles::write(path, bytes);
    // The header length is the word at offset 2.
    const QByteArray before = bytes.left(word(bytes, 2));
    {
        ParadoxTable table(path);
        std::vector<Row> list;
        // Forty appends followed by twenty deletes change the counters and put an emptied block on
        // the free list.
        for (int i = 0; i < 40; ++i) {
            const QByteArray r = record(table, QString::number(i));
            list.push_back({table.append(r), r});
        }
        for (int i = 0; i < 20; ++i)
            table.remove(list[size_t(i)].location, list[size_t(i)].bytes);
    }
    QByteArray after = test::TestFiles::read(path).left(before.size());
    ASSERT_EQ(after.size(), before.size());
    for (int i = 0; i < before.size(); ++i) {
        // The counters are expected to change, so they are skipped.
        if (i >= ParadoxHeader::CountersOffset &&
            i < ParadoxHeader::CountersOffset + ParadoxHeader::CountersSize)
            continue;
        if (i == ParadoxHeader::FirstFreeOffset || i == ParadoxHeader::FirstFreeOffset + 1)
            continue; // the free list's first block, which the deletes' emptied block joins
        EXPECT_EQ(after[i], before[i]) << "header byte " << i;
    }
}

} // namespace

} // namespace shelvix::platform
