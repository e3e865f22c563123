#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

QString fixture(const QString& name)
{
    return QString::fromLocal8Bit(qgetenv("SHELVIX_TEST_DATA")) + QStringLiteral("/report/") + name;
}

TEST(TemplateFile, BuiltInLayoutSurvivesARoundTrip)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("Re-Print Shelf Label 01.rtm"));
    const ReportLayout layout = BuiltInLabelLayout::create();
    TemplateWriter::write(layout, file);
    const ReportLayout read = TemplateReader::read(file);
    EXPECT_EQ(read, layout);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(TemplateWriter::toText(read), test::TestFiles::read(file));
}

TEST(TemplateFile, EveryValueSurvivesARoundTrip)
{
    ReportLayout layout = BuiltInLabelLayout::create();
    layout.page.orientation = Orientation::Landscape;
    layout.page.printerName = QStringLiteral("Shelf \"A\" \\ Printer");
    layout.columns.traversal = ColumnTraversal::TopToBottom;
    layout.settings.cachePages = false;
    ReportElement box;
    box.kind = ElementKind::Box;
    box.name = QStringLiteral("ppShape1");
    box.transparent = false;
    box.background = ColorRef::fixed(0x336699);
    box.penWidth = 500;
    box.font.italic = true;
    box.font.underline = true;
    box.font.pointSize = 9.5;
    layout.band(BandKind::Header).height = 10000;
    layout.band(BandKind::Header).elements.append(box);
    ReportElement line = box;
    line.kind = ElementKind::Line;
    line.name = QStringLiteral("ppLine1");
    layout.band(BandKind::Footer).height = 5000;
    layout.band(BandKind::Footer).fixedHeight = false;
    layout.band(BandKind::Footer).elements.append(line);
    EXPECT_EQ(TemplateReader::parse(TemplateWriter::toText(layout), QStringLiteral("x.rtm")),
              layout);
}

// Font sizes are written in the shortest text that reads back as the same number.
TEST(TemplateFile, FontSizesSurviveARoundTripExactly)
{
    for (const double size :
         {1.0000000000000002, 9.5, 12.0, 10.1, 499.99999999999994, 1.0 / 3.0 + 7}) {
        ReportLayout layout = BuiltInLabelLayout::create();
        layout.band(BandKind::Detail).elements[0].font.pointSize = size;
        const ReportLayout read =
            TemplateReader::parse(TemplateWriter::toText(layout), QStringLiteral("x.rtm"));
        EXPECT_EQ(read.band(BandKind::Detail).elements[0].font.pointSize, size) << size;
        EXPECT_EQ(read, layout);
    }
}

// A font size that is no number of points (NaN, infinite, out of range) is refused.
TEST(TemplateFile, FontSizesThatAreNoNumberAreRefused)
{
    const QString minimal =
        QString::fromUtf8(test::TestFiles::read(fixture(QStringLiteral("minimal.rtm"))));
    ASSERT_TRUE(minimal.contains(QStringLiteral("font \"Arial\" 12 bold")));
    for (const char* size :
         {"nan", "NaN", "-nan", "inf", "-inf", "infinity", "1e999", "0", "501"}) {
        QString text = minimal;
        text.replace(QStringLiteral("font \"Arial\" 12 bold"),
                     QStringLiteral("font \"Arial\" %1 bold").arg(QLatin1String(size)));
        EXPECT_THROW(TemplateReader::parse(text.toUtf8(), QStringLiteral("x.rtm")), TemplateError)
            << size;
    }
}

TEST(TemplateFile, MissingFileIsFileNotFound)
{
    const QString missing = QDir::temp().filePath(QStringLiteral("no such template.rtm"));
    try {
        TemplateReader::read(missing);
        FAIL() << "no error";
    } catch (const platform::FileNotFoundError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("File not found: ") + missing);
    }
}

TEST(TemplateFile, WriteFailureIsReported)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("missing folder/t.rtm"));
    try {
        TemplateWriter::write(BuiltInLabelLayout::create(), file);
        FAIL() << "no error";
    } catch (const platform::WriteError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Unable to write to ") + file);
    }
}

TEST(TemplateFile, MinimalFixtureReads)
{
    const ReportLayout layout = TemplateReader::read(fixture(QStringLiteral("minimal.rtm")));
    ASSERT_EQ(layout.band(BandKind::Detail).elements.size(), 1);
    EXPECT_EQ(layout.band(BandKind::Detail).elements[0].fieldName, QStringLiteral("NAME"));
    EXPECT_TRUE(layout.band(BandKind::Detail).elements[0].font.bold);
}

struct BadTemplate
{
    const char* file;
    int line;
    const char* problem;
};

class BadTemplateFile : public ::testing::TestWithParam<BadTemplate>
{
};

TEST_P(BadTemplateFile, NamesFileLineAndProblem)
{
    const BadTemplate& bad = GetParam();
    const QString file = fixture(QString::fromLatin1(bad.file));
    try {
        TemplateReader::read(file);
        FAIL() << "no error for " << bad.file;
    } catch (const TemplateError& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Invalid report template %1, line %2: %3")
                                       .arg(file)
                                       .arg(bad.line)
                                       .arg(QString::fromUtf8(bad.problem)));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Fixtures, BadTemplateFile,
    ::testing::Values(
        BadTemplate{"empty.rtm", 1,
                    "not a report template (the first line must be \"SHELVIX-REPORT-TEMPLATE 1\")"},
        BadTemplate{"not-a-template.rtm", 1,
                    "not a report template (the first line must be \"SHELVIX-REPORT-TEMPLATE 1\")"},
        BadTemplate{"wrong-version.rtm", 1,
                    "unsupported template version \"2\" (this program reads version 1)"},
        BadTemplate{"truncated.rtm", 11, "the file ends without \"end-template\" (it is cut off)"},
        BadTemplate{"unknown-element.rtm", 9, "unknown element kind \"image\""},
        BadTemplate{"absurd-size.rtm", 11,
                    "width 99999999 is out of range (0 to 2000000 micrometres)"},
        BadTemplate{"bands-too-tall.rtm", 8,
                    "the bands (300000 micrometres) do not fit the page's printable height "
                    "(284300 micrometres)"},
        BadTemplate{"wrong-type.rtm", 11,
                    "expected a whole number of micrometres for top, found \"zero\""},
        BadTemplate{"wrong-font-size.rtm", 12,
                    "expected a number for the font size, found \"twelve\""},
        BadTemplate{"column-mismatch.rtm", 4,
                    "the number of columns (1) does not match the 2 column positions"},
        BadTemplate{"unclosed-element.rtm", 13,
                    "element \"ppDBText2\" is not closed with \"end-element\""},
        BadTemplate{"missing-band.rtm", 15, "band \"footer\" is missing"},
        BadTemplate{"open-quote.rtm", 10, "a quoted text is not closed"}),
    [](const ::testing::TestParamInfo<BadTemplate>& info) {
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

} // namespace

} // namespace shelvix::report
