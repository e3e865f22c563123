/*
 * Checks the report template text format through its writer and reader: layouts written and read
 * back compare equal, a rewrite of what was read gives the same bytes, older template versions
 * still read, and bad input raises TemplateError with exact wording. Fixtures come from the
 * "report" folder under the directory named by SHELVIX_TEST_DATA. Many tests start from
 * minimal.rtm, change its version line or one other line, and compare the error against "Invalid
 * report template <name>, line <n>: <problem>". The name is the one passed to parse, or the path
 * given to read.
 */
#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "support/QtPrinters.h"
#include "support/TestFiles.h"

#include <QDir>
#include <QRect>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Joins the SHELVIX_TEST_DATA value, "/report/" and the name as plain text; nothing checks that
// the variable is set or that the file exists.
QString fixture(const QString& name)
{
    return QString::fromLocal8Bit(qgetenv("SHELVIX_TEST_DATA")) + QStringLiteral("/report/") + name;
}

TEST(TemplateFile, BuiltInLayoutSurvivesARoundTrip)
{
    QTemporaryDir dir;
    // The file name holds spaces, a hyphen and digits, so the writer and reader must take such a
    // path as it stands.
    const QString file = dir.filePath(QStringLiteral("Re-Print Shelf Label 01.rtm"));
    const ReportLayout layout = BuiltInLabelLayout::create();
    // Round trips through a file on disk, unlike the parse/toText pairs below that stay in memory;
    // the byte comparison then needs the file to hold exactly what toText produces for an equal
    // layout.
    TemplateWriter::write(layout, file);
    const ReportLayout read = TemplateReader::read(file);
    EXPECT_EQ(read, layout);
    // Writing what was read gives the same bytes.
    EXPECT_EQ(TemplateWriter::toText(read), test::TestFiles::read(file));
}

TEST(TemplateFile, EveryValueSurvivesARoundTrip)
{
    // Changes settings on the page, the columns, the cache flag, two bands and two new elements,
    // so a key the writer skipped or the reader filled from a default would make the layouts
    // differ.
    ReportLayout layout = BuiltInLabelLayout::create();
    layout.page.orientation = Orientation::Landscape;
    // The printer name carries a double quote and a backslash, which the writer must escape inside
    // a quoted text and the reader must unescape.
    layout.page.printerName = QStringLiteral("Shelf \"A\" \\ Printer");
    layout.columns.traversal = ColumnTraversal::TopToBottom;
    layout.settings.cachePages = false;
    ReportElement box;
    box.kind = ElementKind::Shape;
    box.name = QStringLiteral("ppShape1");
    box.transparent = false;
    box.background = ColorRef::fixed(0x336699);
    box.penWidth = 500;
    box.font.italic = true;
    box.font.underline = true;
    box.font.pointSize = 9.5;
    layout.band(BandKind::Header).height = 10000;
    layout.band(BandKind::Header).elements.append(box);
    // The line copies every setting of the box, including colour, pen and font, and changes only
    // its kind and name.
    ReportElement line = box;
    line.kind = ElementKind::Line;
    line.name = QStringLiteral("ppLine1");
    layout.band(BandKind::Footer).height = 5000;
    layout.band(BandKind::Footer).fixedHeight = false;
    layout.band(BandKind::Footer).elements.append(line);
    // parse takes the text and a file name; "x.rtm" is only what an error message would name.
    EXPECT_EQ(TemplateReader::parse(TemplateWriter::toText(layout), QStringLiteral("x.rtm")),
              layout);
}

// Font sizes are written in the shortest text that reads back as the same number.
TEST(TemplateFile, FontSizesSurviveARoundTripExactly)
{
    // 1.0000000000000002 is the next double above 1 and 499.99999999999994 the last below 500, so
    // only full precision keeps them apart from 1 and 500; 10.1 and 1/3 + 7 have no exact binary
    // form, so the written text must parse to the identical double, not a near one.
    for (const double size :
         {1.0000000000000002, 9.5, 12.0, 10.1, 499.99999999999994, 1.0 / 3.0 + 7}) {
        ReportLayout layout = BuiltInLabelLayout::create();
        // Element 0 of the built-in Detail band carries the size; its other settings stay as built
        // in.
        layout.band(BandKind::Detail).elements[0].font.pointSize = size;
        const ReportLayout read =
            TemplateReader::parse(TemplateWriter::toText(layout), QStringLiteral("x.rtm"));
        // EXPECT_EQ on doubles compares exactly, with no tolerance, which is what this test needs.
        EXPECT_EQ(read.band(BandKind::Detail).elements[0].font.pointSize, size) << size;
        EXPECT_EQ(read, layout);
    }
}

// A font size that is no number of points (NaN, infinite, out of range) is refused.
TEST(TemplateFile, FontSizesThatAreNoNumberAreRefused)
{
    const QString minimal =
        QString::fromUtf8(test::TestFiles::read(fixture(QStringLiteral("minimal.rtm"))));
    // Guards the replacement below: if the fixture's font line differed, replace would change
    // nothing and every case would parse the untouched, valid file.
    ASSERT_TRUE(minimal.contains(QStringLiteral("font \"Arial\" 12 bold")));
    // Covers NaN and infinity in several spellings, a value too large for a double, and both ends
    // of the range: 0 and 501 are refused, while the test above reads sizes just above 1 and just
    // below 500.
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
    // The path lies in the system temporary folder and is expected not to exist; the message must
    // repeat the path exactly as passed.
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
    // "missing folder" is never created inside the temporary directory, so opening the file for
    // writing fails; the message must name the full path as given.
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
    // minimal.rtm is the fixture that the fault tests below edit line by line, so its single
    // Detail element, a bold field bound to NAME, is pinned here.
    const ReportLayout layout = TemplateReader::read(fixture(QStringLiteral("minimal.rtm")));
    ASSERT_EQ(layout.band(BandKind::Detail).elements.size(), 1);
    EXPECT_EQ(layout.band(BandKind::Detail).elements[0].fieldName, QStringLiteral("NAME"));
    EXPECT_TRUE(layout.band(BandKind::Detail).elements[0].font.bold);
}

// Templates of the first version read as they always did; writing them gives the current version.
TEST(TemplateFile, FirstVersionTemplatesStillRead)
{
    // A version 1 file whose Detail band, page and columns must equal the built-in label's, while
    // its Footer holds a rectangle shape and a caption.
    const QString file = fixture(QStringLiteral("version1-shelf-label.rtm"));
    const ReportLayout read = TemplateReader::read(file);
    const ReportLayout builtIn = BuiltInLabelLayout::create();
    EXPECT_EQ(read.band(BandKind::Detail), builtIn.band(BandKind::Detail));
    EXPECT_EQ(read.page, builtIn.page);
    EXPECT_EQ(read.columns, builtIn.columns);
    const QList<ReportElement>& footer = read.band(BandKind::Footer).elements;
    ASSERT_EQ(footer.size(), 2);
    EXPECT_EQ(footer[0].kind, ElementKind::Shape);
    EXPECT_EQ(footer[0].shape, ShapeKind::Rectangle);
    EXPECT_EQ(footer[0].background, ColorRef::fixed(0x336699));
    EXPECT_EQ(footer[0].penWidth, 500);
    // A backslash kept only the character after it: "\\n" was a backslash and an n.
    EXPECT_EQ(footer[1].caption, QStringLiteral("C:\\new \\n \"aisle\""));

    // Writing does not keep the old version: the header is version 3, the shape is written under
    // the kind name "shape", and parsing the output gives back the same layout.
    const QByteArray written = TemplateWriter::toText(read);
    EXPECT_TRUE(written.startsWith("SHELVIX-REPORT-TEMPLATE 3\n"));
    EXPECT_TRUE(written.contains("element shape \"ppShape1\""));
    EXPECT_EQ(TemplateReader::parse(written, QStringLiteral("x.rtm")), read);
}

TEST(TemplateFile, EveryElementKindSurvivesARoundTrip)
{
    ReportLayout layout = BuiltInLabelLayout::create();
    // Appends to the built-in Detail band, whose existing element 1 is reused below as a field
    // text.
    QList<ReportElement>& elements = layout.band(BandKind::Detail).elements;
    ReportElement memo;
    memo.kind = ElementKind::Memo;
    memo.name = QStringLiteral("ppMemo1");
    // The caption mixes line feeds, a carriage return, quotes and a backslash; all must come back
    // unchanged, the trailing CR LF included.
    memo.caption = QStringLiteral("Fresh today\nBaked \"in store\" \\ daily\r\n");
    memo.wordWrap = true;
    // 130 differs from the 120 that HandWrittenElementsReadWithDefaults reads, so the key has to
    // be written and read back rather than defaulted.
    memo.lineSpacing = 130;
    memo.shrinkToFit = true;
    memo.minFontSize = 5.5;
    elements.append(memo);
    elements[1].shrinkToFit = true; // a field text
    elements[1].wordWrap = true;
    ReportElement shape;
    shape.kind = ElementKind::Shape;
    shape.name = QStringLiteral("ppShape1");
    for (ShapeKind kind : {ShapeKind::Rectangle, ShapeKind::RoundedRectangle, ShapeKind::Ellipse}) {
        shape.shape = kind;
        // The radius differs by the enum's value, so each of the three shapes carries its own
        // radius, e.g. 1500 plus Rectangle's value for the first.
        shape.cornerRadius = 1500 + static_cast<int>(kind);
        // Each pass adds one more x, giving the distinct names ppShape1x, ppShape1xx and
        // ppShape1xxx.
        shape.name += QLatin1Char('x');
        // Rectangle and rounded rectangle are transparent and the ellipse is not, so both states
        // of the flag are written.
        shape.transparent = kind != ShapeKind::Ellipse;
        elements.append(shape);
    }
    ReportElement check;
    check.kind = ElementKind::CheckBox;
    check.name = QStringLiteral("ppCheckBox1");
    check.fieldName = QStringLiteral("PROMO");
    check.checkStyle = CheckStyle::Tick;
    check.penWidth = 400;
    elements.append(check);
    ReportElement picture;
    picture.kind = ElementKind::Picture;
    picture.name = QStringLiteral("ppImage1");
    picture.picture.fileName = QStringLiteral("/srv/shop/logo \"new\".png");
    picture.picture.fit = PictureFit::Centre;
    elements.append(picture);
    picture.name = QStringLiteral("ppImage2");
    picture.picture.embedded = true;
    // The explicit length of 18 keeps the bytes after the embedded zero byte, which a QByteArray
    // built from a plain C string would cut off; the data must come back byte for byte.
    picture.picture.data = QByteArray("\x89PNG\r\n\x1a\n\0\xff binary", 18);
    picture.picture.fit = PictureFit::Stretch;
    elements.append(picture);
    // Resetting to a default element drops the file name, embedded flag and data left by ppImage2,
    // so ppImage3 is a field picture with nothing else set.
    picture = ReportElement{};
    picture.kind = ElementKind::Picture;
    picture.name = QStringLiteral("ppImage3");
    picture.picture.source = PictureSource::Field;
    picture.fieldName = QStringLiteral("IMAGE");
    elements.append(picture);
    // A picture switched between its sources keeps the other source's settings through a save.
    picture.name = QStringLiteral("ppImage4");
    picture.picture.fileName = QStringLiteral("logo.png");
    picture.picture.embedded = true;
    picture.picture.data = QByteArray("\x89PNG\r\n\x1a\n", 8);
    // ppImage4 reads from a field yet also holds a file name and embedded data; ppImage5 is the
    // same picture switched to its file source, still holding the field name.
    elements.append(picture);
    picture.name = QStringLiteral("ppImage5");
    picture.picture.source = PictureSource::File;
    elements.append(picture);

    // Every kind once more at each quarter turn.
    const qsizetype upright = elements.size();
    for (Rotation rotation : {Rotation::Quarter, Rotation::Half, Rotation::ThreeQuarters})
        for (qsizetype i = 0; i < upright; ++i) {
            ReportElement turned = elements[i];
            turned.rotation = rotation;
            // The degree suffix keeps the copies' names distinct from the upright originals and
            // from each other.
            turned.name += QStringLiteral("r%1").arg(Rotations::degrees(rotation));
            elements.append(turned);
        }

    const QByteArray text = TemplateWriter::toText(layout);
    // The key is written for turned elements only.
    EXPECT_EQ(text.count("    rotation "), 3 * upright);
    // One in three of those lines carries 270: one for each upright element.
    EXPECT_EQ(text.count("    rotation 270\n"), upright);
    const ReportLayout read = TemplateReader::parse(text, QStringLiteral("x.rtm"));
    const QList<ReportElement>& readBack = read.band(BandKind::Detail).elements;
    ASSERT_EQ(readBack.size(), elements.size());
    for (int i = 0; i < elements.size(); ++i)
        EXPECT_EQ(readBack[i], elements[i]) << elements[i].name.toStdString();
    EXPECT_EQ(read, layout);
    // The read layout writes back to the very same bytes.
    EXPECT_EQ(TemplateWriter::toText(read), text);
}

// A rotation is one of the four quarter turns, and a key of the third version: anything else is
// the file/line error.
TEST(TemplateFile, RotationsOtherThanQuarterTurnsAreRefused)
{
    QString minimal =
        QString::fromUtf8(test::TestFiles::read(fixture(QStringLiteral("minimal.rtm"))));
    const QString box = QStringLiteral("    box 3175 0 57679 5027\n");
    ASSERT_TRUE(minimal.contains(box));
    // The line feeds before the box line are the lines above it, so the box is on that count + 1
    // and the rotation line inserted after it is on count + 2, the line the errors must name.
    const int line = minimal.left(minimal.indexOf(box)).count('\n') + 2;
    const struct
    {
        const char* version;
        const char* value;
        const char* problem; // nullptr: read
    } cases[] = {
        {"3", "180", nullptr},
        {"3", "45", "expected 0, 90, 180 or 270 for rotation, found \"45\""},
        {"3", "360", "expected 0, 90, 180 or 270 for rotation, found \"360\""},
        {"3", "-90", "expected 0, 90, 180 or 270 for rotation, found \"-90\""},
        {"3", "90.0", "expected 0, 90, 180 or 270 for rotation, found \"90.0\""},
        {"3", "90 180", "\"rotation\" needs 1 value, found 2"},
        {"2", "90", "unknown element setting \"rotation\""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        QString text = minimal;
        // The version 1 header is replaced by the case's version, 3 or 2.
        text.replace(QStringLiteral("SHELVIX-REPORT-TEMPLATE 1"),
                     QStringLiteral("SHELVIX-REPORT-TEMPLATE ") + QLatin1String(c.version));
        // Inserts the rotation line directly after the box line of the single element.
        text.replace(box, box + QStringLiteral("    rotation ") + QLatin1String(c.value) + '\n');
        try {
            const ReportLayout layout =
                TemplateReader::parse(text.toUtf8(), QStringLiteral("x.rtm"));
            // Reaching here means parsing succeeded, which only the 180 case may do; it must read
            // as Rotation::Half.
            EXPECT_EQ(c.problem, nullptr);
            // value(0) gives a default element rather than failing if the band came back empty.
            EXPECT_EQ(layout.band(BandKind::Detail).elements.value(0).rotation, Rotation::Half);
        } catch (const TemplateError& error) {
            // A refusal of the valid case ends the test at once and prints the message that came
            // instead.
            ASSERT_NE(c.problem, nullptr) << error.message().toStdString();
            EXPECT_EQ(error.message(), QStringLiteral("Invalid report template x.rtm, line %1: %2")
                                           .arg(line)
                                           .arg(QString::fromUtf8(c.problem)));
        }
    }
}

// A hand-written tag of the third version: turned elements keep their upright boxes.
TEST(TemplateFile, TurnedElementsReadWithTheirUprightBoxes)
{
    // A hand-written version 3 file with five Detail elements.
    const ReportLayout layout = TemplateReader::read(fixture(QStringLiteral("turned-tag.rtm")));
    const QList<ReportElement>& e = layout.band(BandKind::Detail).elements;
    ASSERT_EQ(e.size(), 5);
    EXPECT_EQ(e[0].rotation, Rotation::None);
    EXPECT_EQ(e[1].rotation, Rotation::ThreeQuarters);
    // The element turned three quarters keeps its box as stored, 28000 wide and 12000 high, not
    // swapped into its turned shape.
    EXPECT_EQ(QRect(e[1].left, e[1].top, e[1].width, e[1].height),
              QRect(1000, 14000, 28000, 12000));
    EXPECT_EQ(e[4].kind, ElementKind::Barcode);
    EXPECT_EQ(e[4].rotation, Rotation::Quarter);
    EXPECT_EQ(TemplateReader::parse(TemplateWriter::toText(layout), QStringLiteral("x.rtm")),
              layout);
}

// A hand-written template leaves out what it does not need: the defaults fill in.
TEST(TemplateFile, HandWrittenElementsReadWithDefaults)
{
    // Seven hand-written Detail elements for the version before rotations; the checks below expect
    // the reader's defaults wherever a key is left out.
    const ReportLayout layout = TemplateReader::read(fixture(QStringLiteral("every-kind.rtm")));
    const QList<ReportElement>& e = layout.band(BandKind::Detail).elements;
    ASSERT_EQ(e.size(), 7);
    EXPECT_TRUE(e[0].wordWrap && e[0].shrinkToFit);
    EXPECT_EQ(e[0].minFontSize, 5.5);
    EXPECT_EQ(e[0].lineSpacing, 120);
    EXPECT_EQ(e[1].kind, ElementKind::Memo);
    EXPECT_EQ(e[1].caption, QStringLiteral("Fresh today\nBaked \"in store\" \\ daily"));
    EXPECT_EQ(e[2].shape, ShapeKind::Ellipse);
    EXPECT_EQ(e[2].background, ColorRef::fixed(0xd01010));
    EXPECT_EQ(e[2].penWidth, 0);
    EXPECT_EQ(e[3].kind, ElementKind::Shape); // "box" still names a shape
    EXPECT_EQ(e[3].cornerRadius, 3000);
    EXPECT_TRUE(e[4].picture.embedded);
    EXPECT_TRUE(e[4].picture.data.startsWith("<svg"));
    EXPECT_EQ(e[5].picture.source, PictureSource::Field);
    EXPECT_EQ(e[5].fieldName, QStringLiteral("IMAGE"));
    EXPECT_EQ(e[5].picture.fit, PictureFit::Centre);
    EXPECT_EQ(e[6].kind, ElementKind::CheckBox);
    EXPECT_EQ(e[6].checkStyle, CheckStyle::Tick);
    // The check box has a default-constructed font, so no font setting carries over from another
    // element.
    EXPECT_EQ(e[6].font, FontSettings{});
    // A template of the version before rotations reads upright, and writes without the key.
    for (const ReportElement& element : e)
        EXPECT_EQ(element.rotation, Rotation::None);
    // No element is turned, so the word "rotation" must not appear anywhere in the output.
    EXPECT_FALSE(TemplateWriter::toText(layout).contains("rotation"));
}

// A kind that a template's version does not know is the file/line error, never a crash.
TEST(TemplateFile, KindsNewerThanTheFilesVersionAreRefused)
{
    QString minimal =
        QString::fromUtf8(test::TestFiles::read(fixture(QStringLiteral("minimal.rtm"))));
    // The version line and the "element field-text" line are asserted first, so the replacements
    // below do change the text.
    ASSERT_TRUE(minimal.startsWith(QStringLiteral("SHELVIX-REPORT-TEMPLATE 1")));
    ASSERT_TRUE(minimal.contains(QStringLiteral("element field-text")));
    const int line =
        minimal.left(minimal.indexOf(QStringLiteral("element field-text"))).count('\n') + 1;
    const struct
    {
        const char* version;
        const char* kind;
    } cases[] = {{"1", "picture"}, {"1", "check-box"}, {"1", "shape"}, {"2", "hologram"}};
    for (const auto& c : cases) {
        QString text = minimal;
        text.replace(QStringLiteral("SHELVIX-REPORT-TEMPLATE 1"),
                     QStringLiteral("SHELVIX-REPORT-TEMPLATE ") + QLatin1String(c.version));
        text.replace(QStringLiteral("element field-text"),
                     QStringLiteral("element ") + QLatin1String(c.kind));
        try {
            TemplateReader::parse(text.toUtf8(), QStringLiteral("x.rtm"));
            ADD_FAILURE() << "no error for " << c.kind;
        } catch (const TemplateError& error) {
            EXPECT_EQ(error.message(),
                      QStringLiteral("Invalid report template x.rtm, line %1: unknown element kind "
                                     "\"%2\"")
                          .arg(line)
                          .arg(QLatin1String(c.kind)));
        }
    }
}

// Faults made by changing one line of minimal.rtm (a null text removes the line): the error
// names the line where the reader finds the fault.
TEST(TemplateFile, OneLineFaultsNameTheLineAndTheProblem)
{
    const QStringList minimal =
        QString::fromUtf8(test::TestFiles::read(fixture(QStringLiteral("minimal.rtm"))))
            .split(QLatin1Char('\n'));
    ASSERT_EQ(minimal.value(10), QStringLiteral("    box 3175 0 57679 5027"));
    const struct
    {
        // Each case has the 1-based line to change, its new text or nullptr to delete it, the line
        // the error must name, and the problem text.
        int line;
        const char* text;
        int errorLine;
        const char* problem;
    } cases[] = {
        {1, "SHELVIX-REPORT-TEMPLATE 4", 1,
         "unsupported template version \"4\" (this program reads versions 1 to 3)"},
        {9, "  element image \"ppImage1\"", 9, "unknown element kind \"image\""},
        {11, "    box 3175 0 99999999 5027", 11,
         "width 99999999 is out of range (0 to 2000000 micrometres)"},
        {8, "band detail 300000 fixed", 8,
         "the bands (300000 micrometres) do not fit the page's printable height (284300 "
         "micrometres)"},
        {11, "    box 3175 zero 57679 5027", 11,
         "expected a whole number of micrometres for top, found \"zero\""},
        {12, "    font \"Arial\" twelve bold", 12,
         "expected a number for the font size, found \"twelve\""},
        {4, "column-positions 6350 72116", 4,
         "the number of columns (1) does not match the 2 column positions"},
        {13, nullptr, 13, "element \"ppDBText2\" is not closed with \"end-element\""},
        {15, nullptr, 15, "band \"footer\" is missing"},
        {10, "    field \"NAME", 10, "a quoted text is not closed"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.problem);
        QStringList lines = minimal;
        if (c.text)
            lines[c.line - 1] = QString::fromUtf8(c.text);
        else
            lines.removeAt(c.line - 1);
        try {
            TemplateReader::parse(lines.join(QLatin1Char('\n')).toUtf8(), QStringLiteral("x.rtm"));
            ADD_FAILURE() << "no error";
        } catch (const TemplateError& error) {
            EXPECT_EQ(error.message(), QStringLiteral("Invalid report template x.rtm, line %1: %2")
                                           .arg(c.errorLine)
                                           .arg(QString::fromUtf8(c.problem)));
        }
    }
}

// One bad fixture: its file name in the report folder, the line the error must name, and the
// problem text.
struct BadTemplate
{
    const char* file;
    int line;
    const char* problem;
};

class BadTemplateFile : public ::testing::TestWithParam<BadTemplate>
{
};

// Here the error names the file by the full fixture path passed to read, not by a short name.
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
                    "not a report template (the first line must be \"SHELVIX-REPORT-TEMPLATE 3\")"},
        BadTemplate{"not-a-template.rtm", 1,
                    "not a report template (the first line must be \"SHELVIX-REPORT-TEMPLATE 3\")"},
        BadTemplate{"truncated.rtm", 11, "the file ends without \"end-template\" (it is cut off)"}),
    [](const ::testing::TestParamInfo<BadTemplate>& info) {
        // gtest parameter names may hold only letters, digits and underscores, so the name keeps
        // what comes before the first dot and turns hyphens into underscores: "not-a-template.rtm"
        // becomes "not_a_template".
        std::string name = info.param.file;
        name = name.substr(0, name.find('.'));
        for (char& c : name)
            if (c == '-')
                c = '_';
        return name;
    });

} // namespace

} // namespace shelvix::report
