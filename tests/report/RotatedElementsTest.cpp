#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/data/MemoryDataSource.h"
#include "report/job/ReportRender.h"
#include "support/BarcodeReader.h"
#include "support/PdfRaster.h"
#include "support/PdfWords.h"

#include <QBuffer>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Every kind turned to each quarter, rendered to PDF, rasterised at 300 dpi and read back with
// readers we did not write: the codes decode in the turned direction, the words lie in the turned
// box and run the turned way, the picture's corners and the marks land where the turn puts them.

constexpr int Dpi = 300;
constexpr double PointsPerMm = 72.0 / 25.4;
// The first label's corner on the page (the built-in sheet) and the element's centre on the
// label: room for a 36 mm element turned upright on the 36.8 mm high label.
constexpr int Margin = 6350;
constexpr QPoint Centre(33000, 18400);

struct Case
{
    ElementKind kind;
    const char* symbology; // barcodes
    QSize size;            // the upright element's box, micrometres
    Rotation rotation;
};

std::string caseName(const ::testing::TestParamInfo<Case>& info)
{
    std::string name = ElementKinds::of(info.param.kind).word;
    if (info.param.symbology)
        name = info.param.symbology;
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)); });
    return name + std::to_string(Rotations::degrees(info.param.rotation));
}

QByteArray quadrantPng()
{
    // Red top-left, green top-right, blue bottom-right, black bottom-left.
    QImage image(40, 20, QImage::Format_RGB32);
    const QRgb colours[] = {qRgb(255, 0, 0), qRgb(0, 255, 0), qRgb(0, 0, 255), qRgb(0, 0, 0)};
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            image.setPixel(x, y, colours[x < 20 ? (y < 10 ? 0 : 3) : (y < 10 ? 1 : 2)]);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

ReportElement elementOf(const Case& c)
{
    ReportElement e;
    e.kind = c.kind;
    e.name = QStringLiteral("turned");
    e.left = Centre.x() - c.size.width() / 2;
    e.top = Centre.y() - c.size.height() / 2;
    e.width = c.size.width();
    e.height = c.size.height();
    e.rotation = c.rotation;
    e.font.pointSize = 14;
    e.penWidth = 600;
    switch (c.kind) {
    case ElementKind::Caption:
        e.caption = QStringLiteral("Fresh Bread");
        break;
    case ElementKind::Memo:
        e.font.pointSize = 10;
        e.caption = QStringLiteral("Baked in store every morning from local flour");
        break;
    case ElementKind::FieldText:
    case ElementKind::Barcode:
    case ElementKind::CheckBox:
        e.fieldName = QStringLiteral("VALUE");
        e.barcode.symbology = QString::fromLatin1(c.symbology);
        break;
    case ElementKind::Picture:
        e.picture.embedded = true;
        e.picture.data = quadrantPng();
        e.picture.fit = PictureFit::Stretch;
        break;
    case ElementKind::Line:
    case ElementKind::Shape:
        break;
    }
    return e;
}

QString valueOf(const Case& c)
{
    if (c.kind == ElementKind::CheckBox)
        return QStringLiteral("Y");
    if (c.kind == ElementKind::FieldText)
        return QStringLiteral("Sliced Loaf");
    return QLatin1String(c.symbology) == QLatin1String("EAN-13")
               ? QStringLiteral("4006381333931")
               : QStringLiteral("Shelf A7 turned");
}

// A point of the upright element (fractions of its box from its top-left corner) where the turn
// puts it on the label, micrometres.
QPointF turnedPoint(const Case& c, double fx, double fy)
{
    const QPointF d((fx - 0.5) * c.size.width(), (fy - 0.5) * c.size.height());
    QPointF turned = d;
    for (int i = 0; i < static_cast<int>(c.rotation); ++i)
        turned = QPointF(-turned.y(), turned.x()); // a quarter turn clockwise, y down
    return QPointF(Centre) + turned;
}

// What the turned element covers on the label, micrometres.
QRectF footprint(const Case& c)
{
    return QRectF(turnedPoint(c, 0, 0), turnedPoint(c, 1, 1)).normalized();
}

int px(double micrometres)
{
    return qRound((Margin + micrometres) / Units::MicrometresPerInch * Dpi);
}

QRgb pixelAt(const QImage& image, QPointF label)
{
    return image.pixel(px(label.x()), px(label.y()));
}

// Dark pixels in a square of side `side` micrometres about a point of the label.
int darkAround(const QImage& image, QPointF label, int side = 1000)
{
    int dark = 0;
    const int half = px(side / 2.0) - px(0);
    for (int y = px(label.y()) - half; y <= px(label.y()) + half; ++y)
        for (int x = px(label.x()) - half; x <= px(label.x()) + half; ++x)
            dark += image.rect().contains(x, y) && qGray(image.pixel(x, y)) < 128;
    return dark;
}

class RotatedElement : public ::testing::TestWithParam<Case>
{
protected:
    void SetUp() override
    {
        const Case& c = GetParam();
        ReportLayout layout = BuiltInLabelLayout::create();
        layout.band(BandKind::Detail).elements = {elementOf(c)};
        MemoryDataSource source({{QStringLiteral("VALUE"), DataFieldType::Text, 80}},
                                {{valueOf(c)}});
        DBPipeline pipeline;
        pipeline.setDataSource(&source);
        pdf = dir.filePath(QStringLiteral("turned.pdf"));
        ReportRender::toFile(layout, pipeline, pdf);

        // The first label's corner of the page.
        const int size = px(70000);
        image = test::rasterisedPdfPage(pdf, Dpi, 1, QRect(0, 0, size, px(38000)));
        png = dir.filePath(QStringLiteral("label.png"));
        image.save(png);
        ASSERT_FALSE(image.isNull());
    }

    QTemporaryDir dir;
    QString pdf;
    QString png;
    QImage image;
};

TEST_P(RotatedElement, LandsWhereTheTurnPutsIt)
{
    const Case& c = GetParam();
    const QRectF covered = footprint(c);
    // Nothing of the element is drawn outside what it covers turned (a pen's half width aside).
    const QRect inside(px(covered.left() - 500), px(covered.top() - 500),
                       px(covered.width() + 1000) - px(0), px(covered.height() + 1000) - px(0));
    int outside = 0;
    int dark = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (qGray(image.pixel(x, y)) < 200) {
                ++dark;
                outside += !inside.contains(x, y);
            }
    EXPECT_GT(dark, 0);
    EXPECT_EQ(outside, 0) << "of " << dark << " drawn pixels";

    switch (c.kind) {
    case ElementKind::Barcode: {
        const char* way[] = {"UP", "RIGHT", "DOWN", "LEFT"};
        const QString type = QLatin1String(c.symbology) == QLatin1String("EAN-13")
                                 ? QStringLiteral("EAN-13")
                                 : QStringLiteral("QR-Code");
        EXPECT_EQ(test::BarcodeReader::zbarOriented(png),
                  type + QLatin1Char(':') + valueOf(c) + QLatin1Char(' ') +
                      QLatin1String(way[static_cast<int>(c.rotation)]));
        break;
    }
    case ElementKind::Caption:
    case ElementKind::FieldText:
    case ElementKind::Memo: {
        const QRectF box((Margin + covered.left()) / 1000.0 * PointsPerMm,
                         (Margin + covered.top()) / 1000.0 * PointsPerMm,
                         covered.width() / 1000.0 * PointsPerMm,
                         covered.height() / 1000.0 * PointsPerMm);
        const QList<test::PdfWord> words = test::pdfWords(pdf);
        QStringList found;
        for (const test::PdfWord& word : words) {
            EXPECT_TRUE(box.adjusted(-1, -1, 1, 1).contains(word.box))
                << word.text.toStdString() << " lies outside the turned box";
            found << word.text;
        }
        const QString text = c.kind == ElementKind::Caption ? QStringLiteral("Fresh Bread")
                             : c.kind == ElementKind::Memo  ? elementOf(c).caption
                                                            : valueOf(c);
        EXPECT_EQ(found.join(QLatin1Char(' ')), text);
        ASSERT_GE(words.size(), 2);
        // The second word follows the first in the turned reading direction.
        const QPointF step = words[1].box.center() - words[0].box.center();
        const QPointF along[] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        const QPointF dir = along[static_cast<int>(c.rotation)];
        EXPECT_GT(step.x() * dir.x() + step.y() * dir.y(), 5.0)
            << "from " << words[0].text.toStdString() << " to " << words[1].text.toStdString();
        if (c.kind == ElementKind::Memo) {
            // Wrapped to the upright width: more than one line, each across the turned box.
            auto down = [&](QPointF p) { return p.y() * dir.x() - p.x() * dir.y(); };
            EXPECT_GT(down(words.last().box.center()), down(words[0].box.center()) + 5.0);
        }
        break;
    }
    case ElementKind::Picture: {
        // Each corner of the upright picture, inset, where the turn puts it.
        const struct
        {
            double fx, fy;
            QRgb colour;
        } corners[] = {{0.1, 0.15, qRgb(255, 0, 0)},
                       {0.9, 0.15, qRgb(0, 255, 0)},
                       {0.9, 0.85, qRgb(0, 0, 255)},
                       {0.1, 0.85, qRgb(0, 0, 0)}};
        for (const auto& corner : corners) {
            const QRgb found = pixelAt(image, turnedPoint(c, corner.fx, corner.fy));
            EXPECT_LT(qAbs(qRed(found) - qRed(corner.colour)) +
                          qAbs(qGreen(found) - qGreen(corner.colour)) +
                          qAbs(qBlue(found) - qBlue(corner.colour)),
                      60)
                << "corner " << corner.fx << "," << corner.fy << " is "
                << QColor(found).name().toStdString();
        }
        break;
    }
    case ElementKind::Line:
        // The upright line runs across the middle of its box.
        EXPECT_GT(darkAround(image, turnedPoint(c, 0.2, 0.5)), 0);
        EXPECT_GT(darkAround(image, turnedPoint(c, 0.8, 0.5)), 0);
        {
            // Nothing 3 mm to either side of it.
            const QPointF along = turnedPoint(c, 1, 0.5) - turnedPoint(c, 0, 0.5);
            const QPointF side = QPointF(-along.y(), along.x()) * (3000.0 / c.size.width());
            EXPECT_EQ(darkAround(image, QPointF(Centre) + side), 0);
            EXPECT_EQ(darkAround(image, QPointF(Centre) - side), 0);
        }
        break;
    case ElementKind::Shape:
        // A frame: its four sides where the turn puts them, nothing inside.
        for (QPointF side : {QPointF(0.5, 0), QPointF(1, 0.5), QPointF(0.5, 1), QPointF(0, 0.5)})
            EXPECT_GT(darkAround(image, turnedPoint(c, side.x(), side.y()), 400), 0)
                << "side " << side.x() << "," << side.y();
        EXPECT_EQ(darkAround(image, turnedPoint(c, 0.5, 0.5), 2000), 0);
        break;
    case ElementKind::CheckBox:
        // The ticked square stands at the upright box's left end, nothing at its right.
        EXPECT_GT(darkAround(image, turnedPoint(c, 0.18, 0.5), 600), 0);
        EXPECT_EQ(darkAround(image, turnedPoint(c, 0.8, 0.5), 2000), 0);
        break;
    }
}

std::vector<Case> everyKindTurned()
{
    const Case kinds[] = {
        {ElementKind::Barcode, "EAN-13", QSize(36000, 14000), Rotation::None},
        {ElementKind::Barcode, "QR Code", QSize(24000, 16000), Rotation::None},
        {ElementKind::Caption, nullptr, QSize(34000, 8000), Rotation::None},
        {ElementKind::FieldText, nullptr, QSize(34000, 8000), Rotation::None},
        {ElementKind::Memo, nullptr, QSize(30000, 14000), Rotation::None},
        {ElementKind::Picture, nullptr, QSize(30000, 14000), Rotation::None},
        {ElementKind::Line, nullptr, QSize(30000, 0), Rotation::None},
        {ElementKind::Shape, nullptr, QSize(30000, 14000), Rotation::None},
        {ElementKind::CheckBox, nullptr, QSize(14000, 5000), Rotation::None},
    };
    std::vector<Case> cases;
    for (Rotation rotation :
         {Rotation::None, Rotation::Quarter, Rotation::Half, Rotation::ThreeQuarters})
        for (Case c : kinds) {
            c.rotation = rotation;
            cases.push_back(c);
        }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EveryKind, RotatedElement, ::testing::ValuesIn(everyKindTurned()),
                         caseName);

} // namespace

} // namespace shelvix::report
