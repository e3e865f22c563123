/*
 * Pins IniFile's reading and writing of INI files byte by byte. It covers the lookup rules for
 * sections, keys and values, integer parsing, and how a write touches only the line it must while
 * keeping every other byte and the file's line ending. It also checks that refused writes leave
 * the file alone. The fixture gives each test a temporary folder, writes raw bytes with give and
 * reads them back with contents; the parameterised suites feed tables of cases through it and name
 * each run after its case.
 */
#include "platform/ini/IniFile.h"

#include "platform/errors/AppError.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace shelvix::platform {

namespace {

class IniFileTest : public ::testing::Test
{
protected:
    // Defaults to Handix.ini in the test's folder, the file that give and contents use.
    QString path(const QString& name = QStringLiteral("Handix.ini")) const
    {
        return dir.filePath(name);
    }
    void give(const QByteArray& bytes) { test::TestFiles::write(path(), bytes); }
    QByteArray contents() const { return test::TestFiles::read(path()); }

    QTemporaryDir dir;
};

struct ReadCase
{
    const char* name;
    QByteArray file;
    const char* section;
    const char* key;
    // "<default>" is passed as the default, so it marks a key that was not found, as opposed to a
    // found empty value.
    QString expected; // with default "<default>"
};

void PrintTo(const ReadCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniReadTest : public IniFileTest, public ::testing::WithParamInterface<ReadCase>
{
};

TEST_P(IniReadTest, ReadsTextAsThePrivateProfileDoes)
{
    give(GetParam().file);
    IniFile ini(path());
    EXPECT_EQ(ini.readString(QLatin1String(GetParam().section), QLatin1String(GetParam().key),
                             QStringLiteral("<default>")),
              GetParam().expected);
}

// Sections and keys match without regard to case. Blanks around section names, keys and values are
// trimmed, and one pair of double quotes is stripped. Only the first section of a name is
// searched, so in firstDuplicateSectionWins the KEY under the second [GENERAL] is not found. A
// file with a UTF-8 byte-order mark decodes as UTF-8 and one without it as Latin-1; an unclosed
// header still starts its section.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniReadTest,
    ::testing::Values(
        ReadCase{"plain", "[GENERAL]\nKEY=value\n", "GENERAL", "KEY", "value"},
        ReadCase{"sectionAndKeyWithoutCase", "[General]\nkey=value\n", "GENERAL", "KEY", "value"},
        ReadCase{"crlf", "[GENERAL]\r\nKEY=value\r\n", "GENERAL", "KEY", "value"},
        ReadCase{"noFinalNewline", "[GENERAL]\nKEY=value", "GENERAL", "KEY", "value"},
        ReadCase{"blanksAroundKeyAndValue", "[ GENERAL ]\n  KEY  =  value  \n", "GENERAL", "KEY",
                 "value"},
        ReadCase{"quotedValue", "[GENERAL]\nKEY=\"a b\"\n", "GENERAL", "KEY", "a b"},
        ReadCase{"emptyValue", "[GENERAL]\nKEY=\n", "GENERAL", "KEY", ""},
        ReadCase{"missingKey", "[GENERAL]\nOTHER=1\n", "GENERAL", "KEY", "<default>"},
        ReadCase{"missingSection", "[OTHER]\nKEY=1\n", "GENERAL", "KEY", "<default>"},
        ReadCase{"keyOfAnotherSection", "[GENERAL]\n[OTHER]\nKEY=1\n", "GENERAL", "KEY",
                 "<default>"},
        ReadCase{"firstDuplicateKeyWins", "[GENERAL]\nKEY=first\nKEY=second\n", "GENERAL", "KEY",
                 "first"},
        ReadCase{"firstDuplicateSectionWins", "[GENERAL]\nA=1\n[GENERAL]\nKEY=second\n", "GENERAL",
                 "KEY", "<default>"},
        ReadCase{"garbageLinesIgnored", "\x01\x02garbage\n[GENERAL]\nnot a pair\n=x\nKEY=v\n",
                 "GENERAL", "KEY", "v"},
        ReadCase{"commentIgnored", "[GENERAL]\n;KEY=commented\nKEY=real\n", "GENERAL", "KEY",
                 "real"},
        ReadCase{"utf8ByteOrderMark", "\xEF\xBB\xBF[GENERAL]\nKEY=caf\xC3\xA9\n", "GENERAL", "KEY",
                 QStringLiteral("caf\u00E9")},
        ReadCase{"latin1WithoutMark", "[GENERAL]\nKEY=caf\xE9\n", "GENERAL", "KEY",
                 QStringLiteral("caf\u00E9")},
        ReadCase{"equalsInValue", "[GENERAL]\nKEY=a=b\n", "GENERAL", "KEY", "a=b"},
        ReadCase{"unclosedSectionHeader", "[GENERAL\nKEY=v\n", "GENERAL", "KEY", "v"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, AMissingFileGivesTheDefault)
{
    IniFile ini(path(QStringLiteral("absent.ini")));
    // Both the string read and the integer read fall back to their defaults when the file is
    // absent.
    EXPECT_EQ(ini.readString("GENERAL", "KEY", "d"), "d");
    EXPECT_EQ(ini.readInteger("GENERAL", "KEY", 7), 7);
}

TEST_F(IniFileTest, ReadsValuesUpTo2047Characters)
{
    // A value far over the limit comes back cut to 2047 characters, and the key on the next line
    // still reads, so the long line does not disturb the parsing after it.
    const QByteArray longValue(100000, 'x');
    give("[GENERAL]\nKEY=" + longValue + "\nNEXT=after\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readString("GENERAL", "KEY", "").size(), 2047);
    EXPECT_EQ(ini.readString("GENERAL", "NEXT", ""), "after");
}

struct IntegerCase
{
    const char* text;
    // -99 is the default, so it marks every text that is refused.
    int expected; // default is -99
};

void PrintTo(const IntegerCase& c, std::ostream* os)
{
    *os << '"' << c.text << '"';
}

class IniIntegerTest : public IniFileTest, public ::testing::WithParamInterface<IntegerCase>
{
};

TEST_P(IniIntegerTest, ReadsDecimalOrHexOrGivesTheDefault)
{
    give(QByteArray("[GENERAL]\nPOS=") + GetParam().text + "\n");
    EXPECT_EQ(IniFile(path()).readInteger("GENERAL", "POS", -99), GetParam().expected);
}

// Decimal texts may carry a sign and surrounding blanks. Hex with 0x or 0X wraps to 32 bits, so
// 0xFFFFFFFF is -1 and -0xFFFFFFFF negates that to 1. Decimal text beyond the int range, trailing
// letters, fractions, a bare sign or prefix and non-ASCII bytes all give the default.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniIntegerTest,
    ::testing::Values(IntegerCase{"3", 3}, IntegerCase{"-1", -1}, IntegerCase{"+4", 4},
                      IntegerCase{" 12 ", 12}, IntegerCase{"0x1F", 31}, IntegerCase{"0X10", 16},
                      IntegerCase{"0xFFFFFFFF", -1}, IntegerCase{"-0x80000000", -2147483647 - 1},
                      IntegerCase{"-0xFFFFFFFF", 1}, IntegerCase{"2147483647", 2147483647},
                      IntegerCase{"-2147483648", -2147483647 - 1}, IntegerCase{"2147483648", -99},
                      IntegerCase{"99999999999999999999", -99}, IntegerCase{"12abc", -99},
                      IntegerCase{"abc", -99}, IntegerCase{"", -99}, IntegerCase{"0x", -99},
                      IntegerCase{"1.5", -99}, IntegerCase{"-", -99},
                      IntegerCase{"\xD9\xA3", -99}));

struct WriteCase
{
    const char* name;
    QByteArray before;
    // Each run writes KEY=5 into GENERAL and compares the whole file with these bytes.
    QByteArray after; // after writing GENERAL/KEY=5
};

void PrintTo(const WriteCase& c, std::ostream* os)
{
    *os << c.name;
}

class IniWriteTest : public IniFileTest, public ::testing::WithParamInterface<WriteCase>
{
};

TEST_P(IniWriteTest, ChangesOnlyTheLineItMust)
{
    // A null before means no file exists, so the write must create it.
    if (!GetParam().before.isNull())
        give(GetParam().before);
    IniFile ini(path());
    ini.writeInteger("GENERAL", "KEY", 5);
    EXPECT_EQ(contents(), GetParam().after);
    // The same object must read back the new value right after the write.
    EXPECT_EQ(ini.readInteger("GENERAL", "KEY", -1), 5);
}

// A new file gets CRLF line endings, while an existing file keeps its own. A key is replaced in
// its first match only and keeps its spelling; a new key goes after the section's last pair,
// before a blank line; and a last line without a break gets one before a new section is added.
// Every other byte comes back unchanged, from byte-order marks to Latin-1, a stray CR and a NUL.
// QByteArrayLiteral keeps that NUL, which a plain C-string conversion would cut off.
INSTANTIATE_TEST_SUITE_P(
    Cases, IniWriteTest,
    ::testing::Values(
        WriteCase{"createsTheFile", QByteArray(), "[GENERAL]\r\nKEY=5\r\n"},
        WriteCase{"replacesTheValueKeepingTheKeysSpelling",
                  "; settings\n[general]\nkey=1\nOTHER=x\n",
                  "; settings\n[general]\nkey=5\nOTHER=x\n"},
        WriteCase{"addsTheKeyAtTheEndOfItsSection", "[GENERAL]\r\nA=1\r\n\r\n[NEXT]\r\nB=2\r\n",
                  "[GENERAL]\r\nA=1\r\nKEY=5\r\n\r\n[NEXT]\r\nB=2\r\n"},
        WriteCase{"addsTheSectionWithTheFilesLineEnding", "[OTHER]\nA=1\n",
                  "[OTHER]\nA=1\n[GENERAL]\nKEY=5\n"},
        WriteCase{"endsALastLineWithoutBreak", "[OTHER]\nA=1", "[OTHER]\nA=1\n[GENERAL]\nKEY=5\n"},
        WriteCase{"writesTheFirstOfDuplicates", "[GENERAL]\nKEY=1\nKEY=2\n[GENERAL]\nKEY=3\n",
                  "[GENERAL]\nKEY=5\nKEY=2\n[GENERAL]\nKEY=3\n"},
        WriteCase{"keepsGarbageAndByteOrderMark", "\xEF\xBB\xBF\x01junk\n[GENERAL]\nKEY=1\n",
                  "\xEF\xBB\xBF\x01junk\n[GENERAL]\nKEY=5\n"},
        WriteCase{"keepsLatin1Bytes", "[GENERAL]\nNAME=caf\xE9\nKEY=1\n",
                  "[GENERAL]\nNAME=caf\xE9\nKEY=5\n"},
        // A UTF-8 file (byte-order mark) with a byte that is no UTF-8 keeps it as it was.
        WriteCase{"keepsBytesThatAreNoUtf8InAUtf8File",
                  "\xEF\xBB\xBF[GENERAL]\r\nTEMPLATE_FILE_PATH=/srv/Caf\xE9\r\nKEY=1\r\n",
                  "\xEF\xBB\xBF[GENERAL]\r\nTEMPLATE_FILE_PATH=/srv/Caf\xE9\r\nKEY=5\r\n"},
        WriteCase{"keepsTwoByteOrderMarks", "\xEF\xBB\xBF\xEF\xBB\xBF; x\xFF\n[GENERAL]\nKEY=1\n",
                  "\xEF\xBB\xBF\xEF\xBB\xBF; x\xFF\n[GENERAL]\nKEY=5\n"},
        WriteCase{"keepsALoneCarriageReturnAndNul",
                  QByteArrayLiteral("[GENERAL]\nA=1\r2\0z\nKEY=1\n"),
                  QByteArrayLiteral("[GENERAL]\nA=1\r2\0z\nKEY=5\n")}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(IniFileTest, AValueWithLineBreaksStaysOnItsLine)
{
    IniFile ini(path());
    // Each CR and LF in the value is written as a blank, so "a\r\n" becomes "a" plus two blanks
    // and no [EVIL] section appears.
    ini.writeString("GENERAL", "KEY", "a\r\n[EVIL]\nX=1");
    EXPECT_EQ(ini.readString("EVIL", "X", "none"), "none");
    EXPECT_EQ(ini.readString("GENERAL", "KEY", ""), "a  [EVIL] X=1");
}

TEST_F(IniFileTest, AReadOnlyFileRefusesTheWriteAndStaysAsItWas)
{
    give("[GENERAL]\nKEY=1\n");
    // With mode 0444 the write must throw WriteError naming the file and leave the file's bytes as
    // they were.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0444), 0);
    IniFile ini(path());
    try {
        ini.writeInteger("GENERAL", "KEY", 2);
        FAIL() << "the write should have been refused";
    } catch (const WriteError& error) {
        EXPECT_EQ(error.message(), "Unable to write to " + path());
    }
    EXPECT_EQ(contents(), QByteArray("[GENERAL]\nKEY=1\n"));
}

TEST_F(IniFileTest, AReadOnlyFolderRefusesANewFile)
{
    const QString folder = dir.filePath("locked");
    ASSERT_TRUE(QDir().mkdir(folder));
    // The folder forbids creating files, so no new INI file may appear; the mode is reset
    // afterwards so the temporary folder can be removed.
    ASSERT_EQ(::chmod(QFile::encodeName(folder).constData(), 0555), 0);
    IniFile ini(folder + "/Handix.ini");
    EXPECT_THROW(ini.writeInteger("GENERAL", "KEY", 1), WriteError);
    EXPECT_FALSE(QFile::exists(folder + "/Handix.ini"));
    ::chmod(QFile::encodeName(folder).constData(), 0755);
}

TEST_F(IniFileTest, AWriteKeepsTheFilesPermissions)
{
    give("[GENERAL]\nKEY=1\n");
    // The rewritten file must keep mode 0640.
    ASSERT_EQ(::chmod(QFile::encodeName(path()).constData(), 0640), 0);
    IniFile(path()).writeInteger("GENERAL", "KEY", 2);
    struct stat st
    {
    };
    ASSERT_EQ(::stat(QFile::encodeName(path()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0640u);
}

TEST_F(IniFileTest, AnotherProgramsChangeIsSeenAtTheNextRead)
{
    give("[GENERAL]\nKEY=1\n");
    IniFile ini(path());
    EXPECT_EQ(ini.readInteger("GENERAL", "KEY", 0), 1);
    // The second read must see the bytes written after the first one, so reads do not rely on an
    // earlier parse.
    give("[GENERAL]\nKEY=2\n");
    EXPECT_EQ(ini.readInteger("GENERAL", "KEY", 0), 2);
}

} // namespace

namespace {

TEST_F(IniFileTest, ReadsAWholeSectionAsTheSingleReadsWould)
{
    // readSection follows the rules of the single reads. The section matches without regard to
    // case and only its first occurrence counts, so [doc] with 2=Late is ignored. The first of
    // duplicate keys wins, quotes are stripped, and "count" finds the key spelled Count, which
    // gives two entries in all. A missing section gives an empty result.
    give("[DOC]\n1=One\n1=Shadow\nCount=\"2\"\n[OTHER]\n2=Other\n[doc]\n2=Late\n");
    const auto values = IniFile(path()).readSection("Doc");
    EXPECT_EQ(values.size(), 2);
    EXPECT_EQ(values.value("1"), "One");
    EXPECT_EQ(values.value("count"), "2");
    EXPECT_FALSE(values.contains("2"));
    EXPECT_TRUE(IniFile(path()).readSection("NONE").isEmpty());
}

} // namespace

} // namespace shelvix::platform
