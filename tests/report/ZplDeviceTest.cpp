/*
 * Checks the ZPL output of label jobs: how field text is escaped, how graphic rows are compressed,
 * the commands written for each label, and the bytes sent to a network printer. Most tests build a
 * roll layout one label wide with rollLayout, wrap it with its rows in a Job, and export it to a
 * file through ReportRender::toFile. They then inspect the file's bytes. Read-back tests feed that
 * file to an external ZPL renderer, decode the label images with external barcode readers and
 * count dark pixels inside the elements' boxes. They are skipped when the renderer is unavailable.
 */
#include "platform/errors/AppError.h"
#include "report/barcode/Ean13Encoder.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/data/MemoryDataSource.h"
#include "report/devices/RawPrinterPort.h"
#include "report/devices/ZplFieldData.h"
#include "report/devices/ZplGraphicField.h"
#include "report/job/ReportRender.h"
#include "support/BarcodeReader.h"
#include "support/LabelRows.h"
#include "support/LoopbackPrinter.h"
#include "support/ReportElements.h"
#include "support/TestFiles.h"
#include "support/ZplRenderer.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// The resolution used unless a test passes another; RefusesAResolutionAndAnAddressItCannotUse
// shows that 200 is refused.
constexpr int Dpi = 203;

// A label of its own size (no sheet): a caption over a barcode element.
constexpr Micrometres LabelWidth = 60000;
constexpr Micrometres LabelHeight = 40000;
// The caption ends at 8000 micrometres, while SquareBox starts at 9000 and LinearBox at 10000, so
// the caption's ink count and a code box's ink count never overlap.
const QRect CaptionBox(3000, 2000, 54000, 6000);
const QRect LinearBox(4000, 10000, 52000, 26000);
const QRect SquareBox(15000, 9000, 30000, 30000);

using test::element;

// Zero margins, one column at position 0 as wide as the label, and a Detail band as high as the
// label, so each data row fills exactly one printer label; the caption shows field NAME at 10
// points and the barcode shows field CODE.
ReportLayout rollLayout(const QString& symbology, QRect codeBox)
{
    ReportLayout layout;
    layout.page.marginLeft = layout.page.marginTop = 0;
    layout.columns.count = 1;
    layout.columns.positions = {0};
    layout.columns.width = LabelWidth;
    ReportBand& detail = layout.band(BandKind::Detail);
    detail.height = LabelHeight;
    ReportElement caption = element(ElementKind::FieldText, QStringLiteral("Name"), CaptionBox);
    caption.fieldName = QStringLiteral("NAME");
    caption.font.pointSize = 10;
    detail.elements.append(caption);
    ReportElement code = element(ElementKind::Barcode, QStringLiteral("Code"), codeBox);
    code.fieldName = QStringLiteral("CODE");
    code.barcode.symbology = symbology;
    detail.elements.append(code);
    return layout;
}

// Keeps a layout together with its data: two text fields, NAME and CODE, and one row per label.
struct Job
{
    Job(ReportLayout l, const QList<QStringList>& rows)
        : layout(std::move(l)), source({{QStringLiteral("NAME"), DataFieldType::Text, 2000},
                                        {QStringLiteral("CODE"), DataFieldType::Text, 80}},
                                       rows)
    {
        // The pipeline is given this object's own source member, which is declared, and so
        // constructed, before the pipeline.
        pipeline.setDataSource(&source);
    }
    ReportLayout layout;
    MemoryDataSource source;
    DBPipeline pipeline;
};

// Renders the whole job to the file at the given resolution and with the given label options, then
// returns the bytes written.
QByteArray exportZpl(Job& job, const QString& file, const LabelPrintOptions& labels = {},
                     int dpi = Dpi)
{
    ExportOptions options;
    options.zpl.dotsPerInch = dpi;
    ReportRender::toFile(job.layout, job.pipeline, file, ExportFormat::Zpl, options, {}, labels);
    return test::TestFiles::read(file);
}

int count(const QByteArray& text, const char* what)
{
    return static_cast<int>(text.count(what));
}

// Converts a micrometre box to dots with inclusive right and bottom edges: the far edges are
// converted from left + width and top + height, and then one is subtracted, matching QRect's
// corner form.
QRect dotsOf(QRect box, int dpi = Dpi)
{
    auto d = [dpi](double micrometres) { return qRound(Units::toDots(qRound(micrometres), dpi)); };
    return QRect(QPoint(d(box.left()), d(box.top())),
                 QPoint(d(box.left() + box.width()) - 1, d(box.top() + box.height()) - 1));
}

// Counts pixels below 128 after greyscale conversion; the area is first clipped to the image, so
// boxes widened past the label's edge count only real pixels.
int darkPixels(const QImage& image, QRect area)
{
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    int dark = 0;
    area = area.intersected(gray.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = gray.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            dark += line[x] < 128;
    }
    return dark;
}

} // namespace

// Field data can never become a command: carets, tildes, the escape character, control
// characters and every byte outside ASCII are hexadecimal escapes; the rest stays as it is.
TEST(ZplFieldData, EscapesEverythingThatCouldChangeTheStream)
{
    struct Case
    {
        const char* text; // UTF-8
        const char* escaped;
    } cases[] = {
        {"Milk 1L 0.99", "Milk 1L 0.99"},
        {"^XZ~JR", "_5EXZ_7EJR"},
        {"a_b\\c", "a_5Fb_5Cc"},
        {"Caf\xc3\xa9 \xe2\x82\xac", "Caf_C3_A9 _E2_82_AC"},
        {"\xe7\x89\x9b\xe5\xa5\xb6", "_E7_89_9B_E5_A5_B6"},
        {"line\nbreak\t", "line_0Abreak_09"},
        {"", ""},
    };
    // Each escaped byte becomes an underscore and two uppercase hex digits, the underscore itself
    // included ("a_b" becomes "a_5Fb"); a multi-byte UTF-8 character gives one escape for each
    // byte.
    for (const Case& c : cases)
        EXPECT_EQ(ZplFieldData::escaped(QString::fromUtf8(c.text)), QByteArray(c.escaped))
            << c.text;
}

// The printer's row compression: counts as letters, a white rest of row as ',', a repeated row
// as ':'.
TEST(ZplGraphicField, CompressesRowsAsThePrinterReadsThem)
{
    struct Case
    {
        const char* row;
        const char* compressed;
    } cases[] = {
        {"FFFF0000", "JF,"},
        {"0000", ","},
        {"F0F0", "F0F,"},
        {"0F0F", "0F0F"},
        {"FFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF0A", "hKF0A"},
    };
    // In "JF," the letter J counts four Fs and the comma stands for the all-zero rest; "0F0F" ends
    // dark and has no runs, so it stays as it is.
    for (const Case& c : cases)
        EXPECT_EQ(ZplGraphicField::compressRow(c.row), QByteArray(c.compressed)) << c.row;

    // A 16-by-3 one-bit image, 2 bytes a row: rows 0 and 1 have their first 12 pixels dark, and
    // row 2 is white.
    QImage dots(16, 3, QImage::Format_Mono);
    dots.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    dots.fill(0);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 12; ++x)
            dots.setPixel(x, y, 1);
    // Six bytes in all, 2 a row: row 0 is three Fs and a white rest ("IF,"), row 1 repeats it
    // (":"), and row 2 is all white (",").
    EXPECT_EQ(ZplGraphicField::command(dots), QByteArray("^GFA,6,6,2,IF,:,"));
}

// One printer label for each label of the job, sized as the template's label whatever sheet it
// was laid out for; copies of each label are the printer's quantity; the outline is the
// label's edge; a sheet's header stays off the roll.
TEST(ZplDevice, WritesOnePrinterLabelForEachLabel)
{
    // The built-in label gets a header band with a caption, which must stay off the roll.
    ReportLayout layout = BuiltInLabelLayout::create();
    ReportElement header =
        element(ElementKind::Caption, QStringLiteral("SheetTitle"), QRect(0, 0, 50000, 5000));
    header.caption = QStringLiteral("PRICE LIST");
    layout.band(BandKind::Header).height = 6000;
    layout.band(BandKind::Header).elements.append(header);
    const QList<test::LabelRows::Label> labels = test::LabelRows::numbered(25);
    std::unique_ptr<MemoryDataSource> rows = test::LabelRows::source(labels);
    DBPipeline pipeline;
    pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
    pipeline.setDataSource(rows.get());
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("labels.zpl"));

    LabelPrintOptions options;
    // Three copies of each label must appear as one ^PQ3 quantity per label, not as repeated
    // formats, so 25 rows still give 25 ^XA … ^XZ pairs.
    options.copiesEach = 3;
    options.outline = true;
    ExportOptions exportOptions;
    ReportRender::toFile(layout, pipeline, file, ExportFormat::Zpl, exportOptions, {}, options);
    const QByteArray zpl = test::TestFiles::read(file);

    EXPECT_EQ(count(zpl, "^XA"), 25);
    EXPECT_EQ(count(zpl, "^XZ"), 25);
    EXPECT_EQ(count(zpl, "^PQ3,"), 25);
    // ^CI28 selects UTF-8 field data, once in each label format.
    EXPECT_EQ(count(zpl, "^CI28"), 25);
    EXPECT_FALSE(zpl.contains("PRICE LIST"));
    // The printer label's width is the column width and its length the Detail band height, both
    // converted to dots at Dpi.
    const QByteArray width = QByteArray::number(qRound(Units::toDots(layout.columns.width, Dpi)));
    const QByteArray length =
        QByteArray::number(qRound(Units::toDots(layout.band(BandKind::Detail).height, Dpi)));
    EXPECT_EQ(count(zpl, "^PW" + width + "^LL" + length), 25);
    // The outline is a one-dot box from the label's origin over its full width and length.
    EXPECT_EQ(count(zpl, "^FO0,0^GB" + width + "," + length + ",1^FS"), 25);
    for (const test::LabelRows::Label& label : labels)
        EXPECT_TRUE(zpl.contains(label.name.toUtf8())) << label.name.toStdString();
}

TEST(ZplDevice, RefusesAResolutionAndAnAddressItCannotUse)
{
    Job job(rollLayout(QStringLiteral("EAN-13"), LinearBox), {{"A", "4006381333931"}});
    QTemporaryDir dir;
    // 200 dpi is refused, and so are a port text with a semicolon and spaces and one with port
    // 70000, each with an AppError.
    for (const auto& [dpi, port] :
         {std::pair{200, QString()}, std::pair{203, QStringLiteral("socket://host;rm -rf:9100")},
          std::pair{203, QStringLiteral("socket://host:70000")}}) {
        ExportOptions options;
        options.zpl.dotsPerInch = dpi;
        options.zpl.port = port;
        EXPECT_THROW(ReportRender::toFile(job.layout, job.pipeline,
                                          dir.filePath(QStringLiteral("x.zpl")), ExportFormat::Zpl,
                                          options),
                     platform::AppError)
            << dpi << ' ' << port.toStdString();
    }
}

namespace {

// The job's labels as a renderer of the language we did not write draws them, one image a label.
QStringList renderLabels(Job& job, const QTemporaryDir& dir, int dpi = Dpi,
                         const LabelPrintOptions& labels = {})
{
    // The ZPL file and the rendered images share the temporary directory; the renderer returns one
    // image path for each label.
    const QString file = dir.filePath(QStringLiteral("job.zpl"));
    exportZpl(job, file, labels, dpi);
    return test::ZplRenderer::render(file, dpi, dir.path());
}

// A symbology, the data stored in the CODE field, the external reader to decode with, and that
// reader's expected output.
struct CodeCase
{
    const char* symbology;
    const char* data;
    const char* reader;
    const char* decoded;
};

// Lets gtest print a case as its symbology and quoted data instead of raw bytes.
void PrintTo(const CodeCase& c, std::ostream* out)
{
    *out << c.symbology << " \"" << c.data << '"';
}

class ZplReadBack : public ::testing::TestWithParam<CodeCase>
{
protected:
    // Each read-back case is skipped, with the renderer's own reason, when the external renderer
    // cannot be used.
    void SetUp() override
    {
        QString why;
        if (!test::ZplRenderer::available(why))
            GTEST_SKIP() << why.toStdString();
    }
};

} // namespace

// Every symbology prints on the thermal printer as its data, decoded by readers we did not
// write from the label a renderer of the language draws; nothing is drawn outside the
// elements' boxes.
TEST_P(ZplReadBack, DecodesEveryCodeAndKeepsInkInItsBoxes)
{
    const CodeCase& c = GetParam();
    const QString symbology = QString::fromUtf8(c.symbology);
    // Linear codes read by zbarimg take the wide LinearBox, while QR Code and codes read by other
    // tools take SquareBox; e.g. Data Matrix with dmtxread is square and EAN-8 with zbarimg is
    // linear.
    const bool square = QString::fromLatin1(c.reader) != QLatin1String("zbarimg") ||
                        symbology == QLatin1String("QR Code");
    const QRect box = square ? SquareBox : LinearBox;
    // Every case runs at both 203 and 300 dots per inch.
    for (const int dpi : {203, 300}) {
        Job job(rollLayout(symbology, box), {{QStringLiteral("Price 12.99"), c.data}});
        QTemporaryDir dir;

        const QStringList labels = renderLabels(job, dir, dpi);
        ASSERT_EQ(labels.size(), 1) << dpi;
        const QImage label(labels.first());
        // The rendered image must be exactly the label's size in dots at this resolution.
        EXPECT_EQ(label.size(), QSize(qRound(Units::toDots(LabelWidth, dpi)),
                                      qRound(Units::toDots(LabelHeight, dpi))));
        EXPECT_EQ(test::BarcodeReader::read(QString::fromLatin1(c.reader), labels.first()),
                  QString::fromUtf8(c.decoded))
            << dpi << " dpi";
        const int all = darkPixels(label, label.rect());
        EXPECT_GT(darkPixels(label, dotsOf(CaptionBox, dpi)), 0) << "the name is printed";
        // Each box is widened by one dot for rounding; because the caption and code boxes don't
        // overlap, their dark counts together must equal the whole image's.
        EXPECT_EQ(darkPixels(label, dotsOf(CaptionBox, dpi).adjusted(-1, -1, 1, 1)) +
                      darkPixels(label, dotsOf(box, dpi).adjusted(-1, -1, 1, 1)),
                  all)
            << dpi << " dpi: ink outside the boxes";
    }
}

// Expected outputs follow each reader's form: GS1-128 decodes without its parentheses and GS1
// DataBar with a leading 01.
INSTANTIATE_TEST_SUITE_P(
    Symbologies, ZplReadBack,
    ::testing::Values(
        CodeCase{"EAN-13", "4006381333931", "zbarimg", "EAN-13:4006381333931"},
        CodeCase{"EAN-8", "96385074", "zbarimg", "EAN-8:96385074"},
        CodeCase{"UPC-A", "036000291452", "zbarimg", "UPC-A:036000291452"},
        CodeCase{"UPC-E", "01234565", "zbarimg", "UPC-E:01234565"},
        CodeCase{"Code 128", "Shelf 42/b", "zbarimg", "CODE-128:Shelf 42/b"},
        CodeCase{"GS1-128", "(01)09501101530003", "zbarimg", "CODE-128:0109501101530003"},
        CodeCase{"Code 39", "SHELF-42", "zbarimg", "CODE-39:SHELF-42"},
        CodeCase{"Interleaved 2 of 5", "12345670", "zbarimg", "I2/5:12345670"},
        CodeCase{"ITF-14", "15012345678907", "zbarimg", "I2/5:15012345678907"},
        CodeCase{"GS1 DataBar", "09501101530003", "zbarimg", "DataBar:0109501101530003"},
        CodeCase{"QR Code", "https://shelvix.example.org/item/5012345678900", "zbarimg",
                 "QR-Code:https://shelvix.example.org/item/5012345678900"},
        CodeCase{"Data Matrix", "5012345678900", "dmtxread", "5012345678900"},
        CodeCase{"PDF417", "5012345678900", "zxing", "PDF417:5012345678900"}));

// An EAN-13 whose stored check digit is wrong prints the digits as stored (the printer's own
// command would print the correct check digit): the bars across the printed label are the
// stored code's modules, one printer module each.
TEST(ZplReadBackOfAStoredCode, AWrongCheckDigitPrintsAsStored)
{
    QString why;
    if (!test::ZplRenderer::available(why))
        GTEST_SKIP() << why.toStdString();
    const QString stored = QStringLiteral("4006381333932"); // the check digit is 1
    Job job(rollLayout(QStringLiteral("EAN-13"), LinearBox), {{QStringLiteral("Milk"), stored}});
    QTemporaryDir dir;
    const QStringList labels = renderLabels(job, dir);
    ASSERT_EQ(labels.size(), 1);
    const QImage label = QImage(labels.first()).convertToFormat(QImage::Format_Grayscale8);
    // The code box in dots at Dpi; the scan row lies a quarter of the way down it.
    const QRect bars = dotsOf(LinearBox);
    const uchar* row = label.constScanLine(bars.top() + bars.height() / 4);
    int first = -1;
    int last = -1;
    // Finds the first and last dark dots across the row; EAN-13 starts and ends with dark guard
    // bars, so that span covers every module of the symbol.
    for (int x = bars.left(); x <= bars.right(); ++x)
        if (row[x] < 128) {
            first = first < 0 ? x : first;
            last = x;
        }
    ASSERT_GT(last, first);
    const std::optional<Ean13Symbol> symbol = Ean13Encoder::encode(stored);
    ASSERT_TRUE(symbol);
    // Module width in dots: if the span is 2 × ModuleCount dots, each module is 2 dots, and a
    // fractional result means modules were drawn unevenly.
    const double module = (last - first + 1) / double(Ean13Symbol::ModuleCount);
    EXPECT_DOUBLE_EQ(module, std::round(module)) << "whole dots a module";
    QString printed;
    QString expected;
    for (int m = 0; m < Ean13Symbol::ModuleCount; ++m) {
        // Samples each module at its centre, (m + 0.5) × module dots from the first bar, and
        // compares it with the encoder's dark pattern for the stored digits.
        printed += row[first + int((m + 0.5) * module)] < 128 ? QLatin1Char('1') : QLatin1Char('0');
        expected += symbol->dark[m] ? QLatin1Char('1') : QLatin1Char('0');
    }
    EXPECT_EQ(printed, expected);
    // The code must go out as a ^GFA graphic field, not as the printer's own barcode command.
    EXPECT_TRUE(test::TestFiles::read(dir.filePath(QStringLiteral("job.zpl"))).contains("^GFA,"));
}

// Turned names and codes on the thermal printer: the name in the font's field orientation, the
// code as its bars turned on whole dots; read back from the renderer's label in the turned
// direction, and no ink outside what the turned elements cover.
TEST(ZplRotation, TurnedNamesAndCodesPrintTurnedInsideTheirBoxes)
{
    QString why;
    if (!test::ZplRenderer::available(why))
        GTEST_SKIP() << why.toStdString();
    // Both arrays are indexed by the rotation's integer value: None to ThreeQuarters map to 0 to
    // 3, the reader's direction word and the ZPL field orientation letter (N normal, R 90, I 180,
    // B 270).
    const char* way[] = {"UP", "RIGHT", "DOWN", "LEFT"};
    const char orientation[] = {'N', 'R', 'I', 'B'};
    const QRect nameBox(2000, 22000, 40000, 6000);
    const QRect codeBox(46000, 15000, 40000, 20000);
    for (const char* symbology : {"EAN-13", "QR Code"})
        for (Rotation rotation :
             {Rotation::None, Rotation::Quarter, Rotation::Half, Rotation::ThreeQuarters}) {
            const int turn = static_cast<int>(rotation);
            SCOPED_TRACE(std::string(symbology) + " " + way[turn]);
            ReportLayout layout = rollLayout(QString::fromLatin1(symbology), codeBox);
            // The label is enlarged to 90000 by 50000 micrometres, so both boxes still fit when
            // turned about their centres.
            layout.columns.width = 90000;
            layout.band(BandKind::Detail).height = 50000;
            QList<ReportElement>& elements = layout.band(BandKind::Detail).elements;
            elements[0].left = nameBox.left();
            elements[0].top = nameBox.top();
            elements[0].width = nameBox.width();
            elements[0].height = nameBox.height();
            for (ReportElement& e : elements)
                e.rotation = rotation;
            Job job(layout, {{QStringLiteral("Price 12.99"), QStringLiteral("4006381333931")}});
            QTemporaryDir dir;
            const QStringList labels = renderLabels(job, dir);
            ASSERT_EQ(labels.size(), 1);
            const QByteArray zpl = test::TestFiles::read(dir.filePath(QStringLiteral("job.zpl")));
            // The name's ^A0 font command must carry the turn's orientation letter.
            EXPECT_TRUE(zpl.contains(QByteArray("^A0") + orientation[turn]));

            const QString type = QLatin1String(symbology) == QLatin1String("EAN-13")
                                     ? QStringLiteral("EAN-13")
                                     : QStringLiteral("QR-Code");
            // Both symbologies encode the same digits, and zbar's oriented output adds the
            // direction in which it read the code.
            EXPECT_EQ(test::BarcodeReader::zbarOriented(labels.first()),
                      type + QStringLiteral(":4006381333931 ") + QLatin1String(way[turn]));
            const QImage label(labels.first());
            // For quarter and three-quarter turns, the covered area is the box with width and
            // height swapped about the same centre; e.g. the 40000-by-20000 code box centred near
            // (66000, 25000) becomes 20000 by 40000 about that point.
            auto covered = [&](QRect box) {
                if (Rotations::swapsSides(rotation))
                    box = QRect(box.center().x() - box.height() / 2,
                                box.center().y() - box.width() / 2, box.height(), box.width());
                return dotsOf(box).adjusted(-1, -1, 1, 1);
            };
            EXPECT_GT(darkPixels(label, covered(nameBox)), 0) << "the name is printed";
            // (Upright, the printer's own EAN-13 command sets its first digit in the quiet zone
            // before the box; ZplReadBack covers upright codes in boxes that leave room for it.)
            if (rotation != Rotation::None) {
                // The turned boxes don't overlap, so their widened counts must sum to every dark
                // pixel of the label.
                EXPECT_EQ(darkPixels(label, covered(nameBox)) + darkPixels(label, covered(codeBox)),
                          darkPixels(label, label.rect()))
                    << "ink outside the turned boxes";
            }
        }
}

// Every element kind prints on the thermal printer, each inside its own box: rules, frames,
// filled and rounded boxes by the printer's box command, an ellipse, a check mark and a picture
// as graphic fields; the picture's dark quarter lands in its box's top-left corner.
TEST(ZplReadBackOfElements, EveryKindPrintsInsideItsBox)
{
    QString why;
    if (!test::ZplRenderer::available(why))
        GTEST_SKIP() << why.toStdString();
    ReportLayout layout = rollLayout(QStringLiteral("Code 128"), LinearBox);
    QList<ReportElement>& elements = layout.band(BandKind::Detail).elements;
    // The caption and barcode are removed, so only the six elements below are drawn.
    elements.clear();
    const QRect line(2000, 3000, 20000, 2000);
    const QRect frame(26000, 2000, 14000, 8000);
    const QRect rounded(44000, 2000, 14000, 8000);
    const QRect ellipse(2000, 14000, 16000, 10000);
    const QRect check(22000, 14000, 8000, 8000);
    const QRect picture(36000, 14000, 20000, 20000);
    ReportElement e = element(ElementKind::Line, QStringLiteral("Rule"), line);
    e.penWidth = 500;
    elements.append(e);
    e = element(ElementKind::Shape, QStringLiteral("Frame"), frame);
    e.shape = ShapeKind::Rectangle;
    elements.append(e);
    e = element(ElementKind::Shape, QStringLiteral("Tag"), rounded);
    e.shape = ShapeKind::RoundedRectangle;
    e.transparent = false;
    e.background = ColorRef::black();
    elements.append(e);
    e = element(ElementKind::Shape, QStringLiteral("Burst"), ellipse);
    e.shape = ShapeKind::Ellipse;
    e.penWidth = 600;
    elements.append(e);
    e = element(ElementKind::CheckBox, QStringLiteral("Offer"), check);
    e.fieldName = QStringLiteral("NAME");
    elements.append(e);
    e = element(ElementKind::Picture, QStringLiteral("Logo"), picture);
    // A 40-pixel square image, white except its top-left 20-by-20 quarter; it is saved as PNG into
    // the element's embedded data and stretched over its box.
    QImage logo(40, 40, QImage::Format_RGB32);
    logo.fill(Qt::white);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            logo.setPixel(x, y, qRgb(0, 0, 0));
    // The buffer writes straight into e.picture.data, so saving the image fills the element's
    // data.
    QBuffer png(&e.picture.data);
    png.open(QIODevice::WriteOnly);
    logo.save(&png, "PNG");
    e.picture.embedded = true;
    e.picture.fileName = QStringLiteral("logo.png");
    e.picture.fit = PictureFit::Stretch;
    elements.append(e);

    Job job(layout, {{QStringLiteral("Y"), QStringLiteral("1")}});
    QTemporaryDir dir;
    const QStringList labels = renderLabels(job, dir);
    ASSERT_EQ(labels.size(), 1);
    const QImage label(labels.first());
    // A pen is centred on its box's edge, as the page painter draws it: the widest here, 0.6 mm,
    // reaches 3 dots out.
    int inBoxes = 0;
    // Each box is widened by the 3 dots of the widest pen; the six boxes don't overlap, so their
    // sum must equal the whole label's ink.
    for (const QRect& box : {line, frame, rounded, ellipse, check, picture}) {
        const int dark = darkPixels(label, dotsOf(box).adjusted(-3, -3, 3, 3));
        EXPECT_GT(dark, 0) << box.x() << ',' << box.y();
        inBoxes += dark;
    }
    EXPECT_EQ(inBoxes, darkPixels(label, label.rect())) << "ink outside the elements' boxes";
    const QRect p = dotsOf(picture);
    // The dark quarter is the box's top-left quarter in dots; the light one starts two dots past
    // the centre and is four dots smaller, which keeps it clear of the seam and of the box's edge.
    const QRect darkQuarter(p.topLeft(), p.size() / 2);
    const QRect lightQuarter(p.center() + QPoint(2, 2), p.size() / 2 - QSize(4, 4));
    // More than 90% of the dark quarter must be dark, and none of the inset bottom-right quarter.
    EXPECT_GT(darkPixels(label, darkQuarter), darkQuarter.width() * darkQuarter.height() * 9 / 10);
    EXPECT_EQ(darkPixels(label, lightQuarter), 0);
}

// Texts that could break a command stream print as text: every label of the job renders.
TEST(ZplHostileText, EveryLabelRenders)
{
    QString why;
    if (!test::ZplRenderer::available(why))
        GTEST_SKIP() << why.toStdString();
    // Names made of ZPL commands, escape-like text, non-ASCII text and 2000 characters, the size
    // NAME is declared with in Job; the last row's code holds command characters too.
    const QList<QStringList> rows{
        {QStringLiteral("^XZ^XA^FO0,0^GB999,999,999^FS"), QStringLiteral("4006381333931")},
        {QStringLiteral("~JR~DGR:X.GRF,1,1,FF"), QStringLiteral("4006381333931")},
        {QStringLiteral("back\\slash _5E under_score"), QStringLiteral("4006381333931")},
        {QString::fromUtf8("Cr\xc3\xa8me br\xc3\xbbl\xc3\xa9\x65 \xe2\x82\xac 2,99"),
         QStringLiteral("4006381333931")},
        {QString::fromUtf8("\xe7\x89\x9b\xe5\xa5\xb6 \xe8\xb1\x86\xe8\x85\x90"),
         QStringLiteral("4006381333931")},
        {QString(2000, QLatin1Char('W')), QStringLiteral("^FS~JR")},
    };
    Job job(rollLayout(QStringLiteral("Code 128"), LinearBox), rows);
    QTemporaryDir dir;
    const QStringList labels = renderLabels(job, dir);
    ASSERT_EQ(labels.size(), rows.size());
    // The first label's text is not a command: it prints as text, not as a black box.
    const QImage first(labels.first());
    // Had the first name run as commands, its ^GB would draw a large black box, so the label must
    // stay under a quarter dark.
    EXPECT_LT(darkPixels(first, first.rect()), first.width() * first.height() / 4);
    // The sixth label's Code 128 decodes to the command-like data exactly as stored.
    EXPECT_EQ(test::BarcodeReader::zbar(labels[5]), QStringLiteral("CODE-128:^FS~JR"));

    // An empty job is an empty file, not a broken one.
    Job empty(rollLayout(QStringLiteral("Code 128"), LinearBox), {});
    QTemporaryDir emptyDir;
    // A source without rows produces no labels and a zero-byte file.
    EXPECT_EQ(exportZpl(empty, emptyDir.filePath(QStringLiteral("empty.zpl"))), QByteArray());
}

namespace {

// Row i gets the name "Item i" and test::LabelRows::validCode(i + 1) as its EAN-13 data.
Job priceJob(int rows)
{
    QList<QStringList> data;
    for (int i = 0; i < rows; ++i)
        data.append({QStringLiteral("Item %1").arg(i), test::LabelRows::validCode(i + 1)});
    return Job(rollLayout(QStringLiteral("EAN-13"), LinearBox), data);
}

} // namespace

// The network printer receives exactly the bytes of the file device, in one connection.
TEST(ZplNetworkPrinter, ReceivesExactlyTheFile)
{
    test::LoopbackPrinter printer;
    Job job = priceJob(40);
    QTemporaryDir dir;
    ExportOptions options;
    // With a port set, the job goes to the loopback printer, and the file is still written.
    options.zpl.port = printer.address();
    const QString file = dir.filePath(QStringLiteral("sent.zpl"));
    ReportRender::toFile(job.layout, job.pipeline, file, ExportFormat::Zpl, options);
    const QByteArray received = printer.received();
    // The bytes received equal the file byte for byte, and they hold 40 label formats.
    EXPECT_EQ(received, test::TestFiles::read(file));
    EXPECT_EQ(count(received, "^XA"), 40);
}

// A printer that refuses the connection or closes it before it has the whole job is an error
// naming the printer: the job is not reported as printed.
TEST(ZplNetworkPrinter, APrinterThatFailsIsAnErrorNamingIt)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("x.zpl"));
    {
        test::LoopbackPrinter printer(100);
        Job job = priceJob(2000); // far more than the connection's buffers hold
        ExportOptions options;
        options.zpl.port = printer.address();
        try {
            ReportRender::toFile(job.layout, job.pipeline, file, ExportFormat::Zpl, options);
            ADD_FAILURE() << "a half-sent job was reported as printed";
        } catch (const platform::AppError& error) {
            // The error must contain the loopback host followed by a colon, that is, the printer's
            // address.
            EXPECT_TRUE(error.message().contains(QStringLiteral("127.0.0.1:")))
                << error.message().toStdString();
        }
        // The printer took exactly 100 bytes before the connection ended.
        EXPECT_EQ(printer.received().size(), 100);
    }
    quint16 unused = 0;
    {
        test::LoopbackPrinter closed(-1, 5000);
        // The port number is the text after the last colon of the printer's address.
        unused = static_cast<quint16>(closed.address().section(QLatin1Char(':'), -1).toInt());
        // A first send succeeds while this printer listens; leaving the block destroys it and
        // frees the port.
        RawPrinterPort::send({QStringLiteral("127.0.0.1"), unused}, "^XA^XZ");
        closed.received();
    }
    // A send to the same port afterwards finds no listener and must throw AppError.
    EXPECT_THROW(RawPrinterPort::send({QStringLiteral("127.0.0.1"), unused}, "^XA^XZ"),
                 platform::AppError);
}

TEST(ZplNetworkPrinter, ReadsOnlyAddressesItCanTrust)
{
    // Each case has the port text, the host it must yield or nullptr when refused, and the
    // expected port number.
    struct Case
    {
        const char* port;
        const char* host; // nullptr: refused
        int number;
    } cases[] = {
        {"socket://10.0.0.7:9100", "10.0.0.7", 9100},
        {"socket://label-printer.store.local", "label-printer.store.local", 9100},
        {"SOCKET://[::1]:6101/", "::1", 6101},
        {"socket://host:0", nullptr, 0},
        {"socket://host:65536", nullptr, 0},
        {"socket://-oProxyCommand=x:9100", nullptr, 0},
        {"socket://host name:9100", nullptr, 0},
        {"socket://user@host:9100", nullptr, 0},
        {"http://host:9100", nullptr, 0},
    };
    // In the accepted cases, a missing port gives 9100, an IPv6 host comes back without brackets,
    // the scheme matches in any case, and a trailing slash is allowed; ports 0 and 65536, a host
    // starting with '-', a space, a user part and another scheme are refused.
    for (const Case& c : cases) {
        const auto address = RawPrinterPort::parse(QString::fromLatin1(c.port));
        // An accepted text must parse and a refused one must not; the first mismatch ends the
        // test.
        ASSERT_EQ(address.has_value(), c.host != nullptr) << c.port;
        if (address) {
            EXPECT_EQ(address->host, QString::fromLatin1(c.host));
            EXPECT_EQ(address->port, c.number);
        }
    }
}

} // namespace shelvix::report
