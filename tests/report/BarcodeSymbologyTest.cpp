#include "report/barcode/BarcodeEncoder.h"
#include "report/barcode/Symbology.h"
#include "report/data/DBPipeline.h"
#include "report/data/MemoryDataSource.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "report/job/ReportRender.h"
#include "report/layout/PageBuilder.h"
#include "support/BarcodeReader.h"
#include "support/PdfRaster.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QImage>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// One label at the top-left corner of the page: a caption above a barcode element.
constexpr Micrometres Margin = 10000;
constexpr Micrometres LabelWidth = 100000;
constexpr Micrometres LabelHeight = 60000;
const QRect CaptionBox(5000, 2000, 60000, 6000);
const QRect LinearBox(5000, 10000, 90000, 40000);
const QRect SquareBox(25000, 10000, 40000, 40000);
constexpr double Dpi = 300;

struct Case
{
    const char* symbology;
    const char* data;
    const char* reader;  // zbarimg, dmtxread or zxing
    const char* decoded; // what the reader gives back
};

ReportLayout labelLayout(const QString& symbology, QRect box)
{
    ReportLayout layout;
    layout.page.marginLeft = layout.page.marginTop = Margin;
    layout.columns.count = 1;
    layout.columns.positions = {Margin};
    layout.columns.width = LabelWidth;
    ReportBand& detail = layout.band(BandKind::Detail);
    detail.height = LabelHeight;
    ReportElement caption;
    caption.name = QStringLiteral("ppLabel1");
    caption.caption = QStringLiteral("SHELF LABEL");
    caption.font.pointSize = 14;
    caption.left = CaptionBox.left();
    caption.top = CaptionBox.top();
    caption.width = CaptionBox.width();
    caption.height = CaptionBox.height();
    detail.elements.append(caption);
    ReportElement barcode;
    barcode.kind = ElementKind::Barcode;
    barcode.name = QStringLiteral("ppDBBarCode1");
    barcode.fieldName = QStringLiteral("CODE");
    barcode.barcode.symbology = symbology;
    barcode.left = box.left();
    barcode.top = box.top();
    barcode.width = box.width();
    barcode.height = box.height();
    detail.elements.append(barcode);
    return layout;
}

struct Job
{
    Job(const QString& symbology, const QString& data, QRect box = LinearBox)
        : layout(labelLayout(symbology, box)),
          source({{QStringLiteral("CODE"), DataFieldType::Text, 80}}, {{data}})
    {
        pipeline.setDataSource(&source);
    }
    ReportLayout layout;
    MemoryDataSource source;
    DBPipeline pipeline;
};

// Renders the job to PDF and rasterises the label's corner of the page at 300 dpi.
QImage renderLabel(Job& job, const QTemporaryDir& dir)
{
    const QString pdf = dir.filePath(QStringLiteral("label.pdf"));
    ReportRender::toFile(job.layout, job.pipeline, pdf);
    const int size = qRound((Margin + LabelWidth) / Units::MicrometresPerInch * Dpi);
    return test::rasterisedPdfPage(pdf, Dpi, 1, QRect(0, 0, size, size))
        .convertToFormat(QImage::Format_Grayscale8);
}

// A box of the label (micrometres from the label's corner) in the page's pixels.
QRect pixels(QRect box)
{
    auto px = [](double micrometres) {
        return qRound(micrometres / Units::MicrometresPerInch * Dpi);
    };
    return QRect(QPoint(px(Margin + box.left()), px(Margin + box.top())),
                 QPoint(px(Margin + box.right()), px(Margin + box.bottom())));
}

int darkPixels(const QImage& image, QRect area)
{
    int dark = 0;
    area = area.intersected(image.rect());
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const uchar* line = image.constScanLine(y);
        for (int x = area.left(); x <= area.right(); ++x)
            dark += line[x] < 128;
    }
    return dark;
}

QString decode(const Case& c, const QImage& image, const QTemporaryDir& dir)
{
    const QString png = dir.filePath(QStringLiteral("gray.png"));
    image.save(png);
    return test::BarcodeReader::read(QString::fromLatin1(c.reader), png);
}

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.symbology << " \"" << c.data << '"';
}

class SymbologyReadBack : public ::testing::TestWithParam<Case>
{
};

// Each symbology, rendered through the engine to PDF at 300 dpi, reads back as its data with a
// reader we did not write.
TEST_P(SymbologyReadBack, DecodesToItsData)
{
    const Case& c = GetParam();
    const QString symbology = QString::fromUtf8(c.symbology);
    const Symbology* info = Symbology::find(symbology);
    ASSERT_NE(info, nullptr);
    const QRect box = info->shape == Symbology::Shape::Matrix ? SquareBox : LinearBox;
    Job job(symbology, QString::fromUtf8(c.data), box);
    QTemporaryDir dir;
    const QImage image = renderLabel(job, dir);
    ASSERT_FALSE(image.isNull());
    const QString decoded = decode(c, image, dir);
    EXPECT_EQ(decoded, QString::fromUtf8(c.decoded)) << decoded.toUtf8().toHex().toStdString();
    // Nothing of the symbol lies outside its box.
    const int all = darkPixels(image, image.rect());
    EXPECT_EQ(darkPixels(image, pixels(box).adjusted(-1, -1, 1, 1)) +
                  darkPixels(image, pixels(CaptionBox)),
              all);
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, SymbologyReadBack,
    ::testing::Values(
        Case{"EAN-13", "4006381333931", "zbarimg", "EAN-13:4006381333931"},
        Case{"EAN-8", "96385074", "zbarimg", "EAN-8:96385074"},
        Case{"EAN-8", "9638507", "zbarimg", "EAN-8:96385074"}, // the check digit added
        Case{"UPC-A", "036000291452", "zbarimg", "UPC-A:036000291452"},
        Case{"UPC-E", "01234565", "zbarimg", "UPC-E:01234565"},
        Case{"Code 128", "Shelf 42/b", "zbarimg", "CODE-128:Shelf 42/b"},
        // zbar gives GS1 data as its element string: the AIs without brackets, and a GS
        // (FNC1) only where a variable-length field ends before another.
        Case{"GS1-128", "(01)09501101530003(10)AB12(21)X7", "zbarimg",
             "CODE-128:0109501101530003"
             "10AB12\x1d"
             "21X7"},
        Case{"GS1-128", "[01]09501101530003[17]261231", "zbarimg",
             "CODE-128:0109501101530003"
             "17261231"},
        Case{"Code 39", "SHELF-42", "zbarimg", "CODE-39:SHELF-42"},
        Case{"Interleaved 2 of 5", "12345670", "zbarimg", "I2/5:12345670"},
        Case{"ITF-14", "15012345678907", "zbarimg", "I2/5:15012345678907"},
        Case{"GS1 DataBar", "09501101530003", "zbarimg", "DataBar:0109501101530003"},
        Case{"QR Code", "https://shelvix.example.org/item/5012345678900", "zbarimg",
             "QR-Code:https://shelvix.example.org/item/5012345678900"},
        Case{"Data Matrix", "5012345678900 SHELF 42", "dmtxread", "5012345678900 SHELF 42"},
        Case{"PDF417", "5012345678900 Shelf 42", "zxing", "PDF417:5012345678900 Shelf 42"}),
    [](const ::testing::TestParamInfo<Case>& info) {
        QString name = QString::fromUtf8(info.param.symbology) + QString::number(info.index);
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        return name.toStdString();
    });

struct Refusal
{
    const char* symbology;
    const char* data;
    const char* message;
};

void PrintTo(const Refusal& r, std::ostream* out)
{
    *out << r.symbology << " \"" << r.data << '"';
}

class RefusedData : public ::testing::TestWithParam<Refusal>
{
};

// Data a symbology cannot carry prints as an empty box, the rest of the label prints, and the
// encoder says why.
TEST_P(RefusedData, LeavesTheBoxEmptyAndSaysWhy)
{
    const Refusal& r = GetParam();
    BarcodeSettings settings;
    settings.symbology = QString::fromUtf8(r.symbology);
    const BarcodeEncoding encoding = BarcodeEncoder::encode(settings, QString::fromUtf8(r.data));
    EXPECT_FALSE(encoding);
    EXPECT_EQ(encoding.problem, QString::fromUtf8(r.message));

    Job job(settings.symbology, QString::fromUtf8(r.data));
    QTemporaryDir dir;
    const QImage image = renderLabel(job, dir);
    ASSERT_FALSE(image.isNull());
    EXPECT_EQ(darkPixels(image, pixels(LinearBox)), 0);
    EXPECT_GT(darkPixels(image, pixels(CaptionBox)), 50);
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, RefusedData,
    ::testing::Values(
        Refusal{"EAN-13", "400638133393", "EAN-13 needs 13 digits"},
        Refusal{"EAN-8", "123", "EAN-8 needs 7 or 8 digits"},
        Refusal{"EAN-8", "96385075", "EAN-8: the check digit should be 4"},
        Refusal{"UPC-A", "03600029145X", "UPC-A needs 11 or 12 digits"},
        Refusal{"UPC-A", "036000291453", "UPC-A: invalid check digit '3', expecting '2'"},
        Refusal{"ITF-14", "15012345678900", "ITF-14: the check digit should be 7"},
        Refusal{"Interleaved 2 of 5", "1234567",
                "Interleaved 2 of 5 needs an even number of digits"},
        Refusal{"Code 39", "Shelf", "Code 39 takes capital letters only"},
        Refusal{"Code 39", "SHELF_42",
                "Code 39: invalid character in data (alphanumerics, space and \"-.$/+%\" only)"},
        Refusal{"Code 128", "Shelf \u20ac",
                "Code 128: invalid character in input data (ISO/IEC 8859-1 only)"},
        Refusal{"GS1-128", "09501101530003", "GS1-128: data does not start with an AI"},
        Refusal{"GS1 DataBar", "0950110153000A", "GS1 DataBar needs 13 or 14 digits"},
        Refusal{"QR Code", "", "QR Code: no data to encode"}),
    [](const ::testing::TestParamInfo<Refusal>& info) {
        QString name = QString::fromUtf8(info.param.symbology) + QString::number(info.index);
        name.remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")));
        return name.toStdString();
    });

std::vector<const DrawObject*> barcodeObjects(const Page& page, DrawObject::Kind kind)
{
    std::vector<const DrawObject*> found;
    for (const DrawObject& o : page.objects)
        if (o.element == 1 && o.kind == kind)
            found.push_back(&o);
    return found;
}

QRect boundsOf(const std::vector<const DrawObject*>& objects)
{
    QRect bounds;
    for (const DrawObject* o : objects)
        bounds = bounds.united(o->box);
    return bounds;
}

Page layOut(Job& job)
{
    PageBuilder builder(job.layout, job.pipeline);
    Page page;
    EXPECT_TRUE(builder.buildNext(page));
    return page;
}

// Every symbology's sample, placed in a box far too narrow for its module width: the module
// shrinks, the quiet zones stay clear inside the box, the bars take the element's colour, and
// matrix symbols are centred both ways.
TEST(SymbologyPlacement, ShrinksToTheBoxKeepingQuietZonesAndColour)
{
    const QRect narrow(5000, 10000, 30000, 20000);
    for (const Symbology& s : Symbology::all()) {
        SCOPED_TRACE(s.name.toStdString());
        Job job(s.name, s.sample, narrow);
        ReportElement& e = job.layout.band(BandKind::Detail).elements[1];
        e.barcode.barWidth = 1000;
        e.colour = ColorRef::fixed(0x0000c0);
        const Page page = layOut(job);
        const auto bars = barcodeObjects(page, DrawObject::Kind::Fill);
        ASSERT_FALSE(bars.empty());
        const QRect box = narrow.translated(Margin, Margin);
        const QRect bounds = boundsOf(bars);
        EXPECT_TRUE(box.contains(bounds));
        for (const DrawObject* bar : bars)
            EXPECT_EQ(bar->colour, ColorRef::fixed(0x0000c0).resolved());
        if (s.shape == Symbology::Shape::Matrix) {
            // Centred both ways; square modules keep the symbol's own proportions.
            EXPECT_NEAR(bounds.center().x(), box.center().x(), 600);
            EXPECT_NEAR(bounds.center().y(), box.center().y(), 600);
        } else {
            // Left and right of the bars stays clear: the 7 modules of EAN-8, 9 of UPC-A, 10
            // of Code 128, Code 39 and Interleaved 2 of 5, a twentieth of these symbols' width
            // or more. GS1 DataBar needs none, ITF-14 has its quiet zones inside its bearer
            // frame, and EAN-13 keeps its own layout (9 modules left, digits beside it).
            const int gap = std::min(bounds.left() - box.left(), box.right() - bounds.right());
            if (s.zintId != 0 && s.name != QLatin1String("GS1 DataBar") &&
                s.name != QLatin1String("ITF-14")) {
                EXPECT_GE(gap * 20, bounds.width()) << gap;
            }
            EXPECT_EQ(bounds.top(), box.top());
        }
    }
}

TEST(SymbologyPlacement, QrModulesAreSquareAndRowsMerged)
{
    Job job(QStringLiteral("QR Code"), QStringLiteral("5012345678900"), SquareBox);
    const Page page = layOut(job);
    const auto bars = barcodeObjects(page, DrawObject::Kind::Fill);
    const QRect bounds = boundsOf(bars);
    // 21 modules of 0.33 mm, to within a micrometre a module.
    EXPECT_NEAR(bounds.width(), 21 * 330, 21);
    EXPECT_NEAR(bounds.height(), 21 * 330, 21);
    // Far fewer rectangles than the 200-odd dark modules of a version 1 symbol.
    EXPECT_LT(bars.size(), 120u);
}

TEST(SymbologyPlacement, DigitsFollowTheHumanReadableSwitch)
{
    struct Digits
    {
        const char* symbology;
        const char* data;
        QStringList texts;
    };
    // EAN and UPC digits sit between the guard bars; a single line (GS1 DataBar's element
    // string, wider than its symbol in the element's font) may use the box's whole width.
    const Digits cases[] = {
        {"EAN-8", "96385074", {QStringLiteral("9638"), QStringLiteral("5074")}},
        {"GS1 DataBar", "09501101530003", {QStringLiteral("(01)09501101530003")}},
    };
    const QRect box = LinearBox.translated(Margin, Margin);
    for (const Digits& c : cases)
        for (bool digits : {true, false}) {
            SCOPED_TRACE(std::string(c.symbology) + (digits ? " with digits" : " without"));
            Job job(QString::fromUtf8(c.symbology), QString::fromUtf8(c.data));
            job.layout.band(BandKind::Detail).elements[1].barcode.humanReadable = digits;
            const Page page = layOut(job);
            QStringList texts;
            for (const DrawObject* t : barcodeObjects(page, DrawObject::Kind::Text)) {
                texts << t->text;
                if (c.texts.size() == 1) {
                    EXPECT_EQ(t->box.left(), box.left());
                    EXPECT_EQ(t->box.right(), box.right());
                }
            }
            EXPECT_EQ(texts, digits ? c.texts : QStringList());
            const QRect bars = boundsOf(barcodeObjects(page, DrawObject::Kind::Fill));
            // Without digits the bars take the whole box.
            if (digits) {
                EXPECT_LT(bars.bottom(), box.bottom() - 2000);
            } else {
                EXPECT_EQ(bars.bottom(), box.bottom());
            }
        }
}

TEST(SymbologyTemplate, EveryNameReadsBackAndAnUnknownOneIsALineError)
{
    for (const QString& name : Symbology::names()) {
        const ReportLayout layout = labelLayout(name, LinearBox);
        EXPECT_EQ(TemplateReader::parse(TemplateWriter::toText(layout), QStringLiteral("x.rtm")),
                  layout);
    }
    QByteArray text = TemplateWriter::toText(labelLayout(QStringLiteral("QR Code"), LinearBox));
    const int line = text.left(text.indexOf("symbology")).count('\n') + 1;
    text.replace("\"QR Code\"", "\"QR-Code\"");
    try {
        TemplateReader::parse(text, QStringLiteral("x.rtm"));
        ADD_FAILURE() << "read an unknown symbology";
    } catch (const TemplateError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Invalid report template x.rtm, line %1: unknown barcode "
                                 "symbology \"QR-Code\"")
                      .arg(line));
    }
}

} // namespace

} // namespace shelvix::report
