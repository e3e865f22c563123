/*
 * Checks how ShelfFile cuts one text line into four trimmed columns (store, format, code, count),
 * how ShelfFile::line pads values back into that layout, and how splitLines breaks text at any of
 * the three line endings.
 */
#include "labels/shelf/ShelfFile.h"

#include <gtest/gtest.h>

namespace shelvix::labels {

namespace {

// Each case traces one rule: text past the count column is dropped, tabs and control characters
// trim like blanks, the code column holds twenty characters (so 26 letters split as twenty plus
// "UVWXYZ", and " 12" falls beyond), short or empty lines leave later columns empty, and inner
// blanks, signs and Latin-1 letters stay.
TEST(ShelfFileTest, CutsALineIntoTrimmedColumns)
{
    struct Case
    {
        QString line;
        ShelfFile::Request expected;
    } cases[] = {
        {"0001  2     100012                   3", {"0001", "2", "100012", "3"}},
        {"0001  2     100012                   3 trailing text", {"0001", "2", "100012", "3"}},
        {"\t0001\x01 2\t   ABCDEFGHIJKLMNOPQRSTUVWXYZ 12",
         {"0001", "2", "ABCDEFGHIJKLMNOPQRST", "UVWXYZ"}},
        {"0001  2     1000", {"0001", "2", "1000", ""}},
        {"0001", {"0001", "", "", ""}},
        {"", {"", "", "", ""}},
        {QString::fromLatin1("Caf\xe9  1     x y                     -2"),
         {QString::fromLatin1("Caf\xe9"), "1", "x y", "-2"}},
    };
    for (const Case& c : cases) {
        const ShelfFile::Request r = ShelfFile::parse(c.line);
        EXPECT_EQ(r.store, c.expected.store) << c.line.toStdString();
        EXPECT_EQ(r.format, c.expected.format) << c.line.toStdString();
        EXPECT_EQ(r.code, c.expected.code) << c.line.toStdString();
        EXPECT_EQ(r.count, c.expected.count) << c.line.toStdString();
    }
    // Building from the first case's values yields exactly its text, so line and parse agree on
    // the column positions.
    EXPECT_EQ(ShelfFile::line("0001", "2", "100012", 3), "0001  2     100012                   3");
}

// A lone CR, a lone LF and CRLF each end a line, and a final terminator adds no empty line; "\n\r"
// counts as two breaks, hence the empty middle line.
TEST(ShelfFileTest, SplitsLinesAtCrLfAndCrLf)
{
    const struct
    {
        QString text;
        QStringList lines;
    } cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\r\n", {"a"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\rb\nc\r\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"\n", {""}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ShelfFile::splitLines(c.text), c.lines) << c.text.toStdString();
}

} // namespace

} // namespace shelvix::labels
