/*
 * Damages a valid ParadoxTable file in chosen and in random ways. It checks that opening or
 * scanning the file fails with a DatabaseError naming the file and the fault, that no write goes
 * through once the damage is found, and that the bytes on disk stay as they were. soundTable
 * builds the valid file, putWord and word edit 16-bit little-endian values in its bytes, and each
 * case applies its change before the table is opened again.
 */
#include "ParadoxTestTable.h"
#include "platform/errors/AppError.h"
#include "support/TestFiles.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace shelvix::platform {

using namespace ParadoxTestTable;

namespace {

// Writes the low byte first and then the high byte, at the given offset.
void putWord(QByteArray& bytes, qsizetype at, int value)
{
    bytes[at] = char(value & 0xFF);
    bytes[at + 1] = char((value >> 8) & 0xFF);
}

int word(const QByteArray& bytes, qsizetype at)
{
    return quint8(bytes[at]) | (quint8(bytes[at + 1]) << 8);
}

// A sound table of three 1 KiB blocks to damage.
QByteArray soundTable(const QString& path)
{
    // The inner scope ends the table object before the file is read back, so the returned bytes
    // are those it left on disk after the forty appended records.
    ParadoxTable::create(path, fields(), 1252, 1024);
    {
        ParadoxTable table(path);
        std::vector<QByteArray> list;
        for (int i = 0; i < 40; ++i)
            list.push_back(record(table, QString::number(i), i));
        table.appendRows(list);
    }
    return test::TestFiles::read(path);
}

struct DamageCase
{
    const char* name;
    std::function<void(QByteArray&)> damage;
    // A phrase that must appear in the error text, alongside the path.
    const char* expected; // part of the error text
};

void PrintTo(const DamageCase& c, std::ostream* os)
{
    *os << c.name;
}

class ParadoxDamage : public ::testing::TestWithParam<DamageCase>
{
};

TEST_P(ParadoxDamage, GivesAClearErrorAndIsNeverWritten)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shelvix.DB"));
    QByteArray bytes = soundTable(path);
    GetParam().damage(bytes);
    test::TestFiles::write(path, bytes);

    // The error may come from the constructor, caught by the outer handler, or from the scan,
    // caught by the inner one; if neither throws, message stays empty and the path check fails.
    QString message;
    try {
        ParadoxTable table(path);
        try {
            table.scan([](ParadoxRowLocation, const char*) {});
        } catch (const DatabaseError& error) {
            message = error.message();
        }
        // Once found damaged, the file is never written.
        EXPECT_THROW(table.append(table.emptyRecord()), DatabaseError);
    } catch (const DatabaseError& error) {
        message = error.message();
    }
    EXPECT_TRUE(message.contains(path)) << message.toStdString();
    EXPECT_TRUE(message.contains(QLatin1String(GetParam().expected))) << message.toStdString();
    // Nothing in the test may have changed the file, not even the refused append.
    EXPECT_EQ(test::TestFiles::read(path), bytes);
}

// These two sizes locate the blocks: HeaderSize + Block is the start of the second block and
// HeaderSize + 2 * Block is the start of the third.
const qsizetype HeaderSize = 0x800;
const qsizetype Block = 1024;

// The cases cut the file at several lengths, such as 0x400 inside the 0x800 header or HeaderSize +
// Block + 100 part way into the second block. Others overwrite the start of a block or a header
// value with an out-of-range number, or replace the whole file with text. That text is 60 copies
// of 41 bytes, 2460 bytes in all, which is more than the header size, so it must be caught by its
// content rather than its length.
INSTANTIATE_TEST_SUITE_P(
    Files, ParadoxDamage,
    ::testing::Values(
        DamageCase{"Empty", [](QByteArray& b) { b.clear(); }, "the file is empty"},
        DamageCase{"ShortHeader", [](QByteArray& b) { b.truncate(40); }, "too short"},
        DamageCase{
            "NotATable",
            [](QByteArray& b) {
                b = QByteArray("[GENERAL]\r\nTEMPLATE_FILE_PATH=C:\\Labels\r\n").repeated(60);
            },
            "not a Paradox table"},
        DamageCase{"HeaderPastEnd", [](QByteArray& b) { b.truncate(0x400); }, "header size"},
        DamageCase{"TruncatedBlocks", [](QByteArray& b) { b.truncate(HeaderSize + Block + 100); },
                   "truncated"},
        DamageCase{"ChainLoops", [](QByteArray& b) { putWord(b, HeaderSize + 2 * Block, 1); },
                   "loops"},
        DamageCase{"ChainLeavesFile", [](QByteArray& b) { putWord(b, HeaderSize + Block, 9000); },
                   "outside the file"},
        DamageCase{"FirstBlockOutOfRange", [](QByteArray& b) { putWord(b, 0x0E, 77); },
                   "outside the file"},
        DamageCase{"ImpossibleRowCount", [](QByteArray& b) { putWord(b, HeaderSize + 4, 30000); },
                   "impossible row count"},
        DamageCase{"AbsurdFieldSize", [](QByteArray& b) { b[0x78 + 3] = char(9); }, "absurd size"},
        DamageCase{"AbsurdFieldCount", [](QByteArray& b) { putWord(b, 0x21, 0); },
                   "absurd field count"},
        DamageCase{"UnknownFieldType", [](QByteArray& b) { b[0x78] = char(0x42); }, "unknown type"},
        DamageCase{"RecordSizeMismatch", [](QByteArray& b) { putWord(b, 0, word(b, 0) + 2); },
                   "record size"},
        DamageCase{"UnknownBlockSize", [](QByteArray& b) { b[5] = char(7); }, "block size"},
        DamageCase{"UnknownVersion", [](QByteArray& b) { b[0x39] = char(40); }, "version"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ParadoxTable, PasswordProtectedTableIsRefused)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.DB"));
    QByteArray bytes = soundTable(path);
    // Setting this one header byte must make the constructor refuse the table as
    // password-protected.
    bytes[0x5C] = char(0x11);
    test::TestFiles::write(path, bytes);
    try {
        ParadoxTable table(path);
        FAIL() << "opened";
    } catch (const DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("password-protected")));
    }
}

TEST(ParadoxTable, MissingFileIsFileNotFound)
{
    QTemporaryDir dir;
    // A missing file must throw FileNotFoundError from the constructor.
    EXPECT_THROW(ParadoxTable(dir.filePath(QStringLiteral("none.DB"))), FileNotFoundError);
}

} // namespace

namespace {

// Random bytes written over the header and the block heads: the file either reads or gives a
// DatabaseError, and is never changed by a failed write; nothing crashes or hangs.
TEST(ParadoxDamage, RandomlyDamagedFilesReadOrFailCleanly)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("t.DB"));
    const QByteArray sound = soundTable(path);
    // The fixed seed makes every round repeat the same damage on each run.
    std::mt19937 random(4242);
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = sound;
        // One to four bytes change per round.
        const int flips = 1 + int(random() % 4);
        for (int i = 0; i < flips; ++i) {
            // Mostly the first part of the header and the block heads, where the structure is.
            qsizetype at;
            switch (random() % 3) {
            case 0:
                at = qsizetype(random() % 0x80);
                break;
            case 1:
                // One of the first six bytes of one of the three blocks, each starting at 0x800
                // plus a multiple of 1024.
                at = 0x800 + qsizetype(random() % 3) * 1024 + qsizetype(random() % 6);
                break;
            default:
                at = qsizetype(random() % quint32(bytes.size()));
                break;
            }
            bytes[at] = char(random());
        }
        test::TestFiles::write(path, bytes);
        // A file that reads without error is accepted as it is; only a failed read leads to the
        // checks below.
        try {
            ParadoxTable table(path);
            table.scan([](ParadoxRowLocation, const char*) {});
        } catch (const DatabaseError&) {
            // A second open and scan of the same damaged file may fail again, but afterwards the
            // bytes on disk must still match those written.
            try {
                ParadoxTable table(path);
                table.scan([](ParadoxRowLocation, const char*) {});
            } catch (const DatabaseError&) {
            }
            EXPECT_EQ(test::TestFiles::read(path), bytes) << "round " << round;
        }
    }
}

} // namespace

} // namespace shelvix::platform
