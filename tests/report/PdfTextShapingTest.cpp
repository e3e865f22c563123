#include "report/devices/PdfDevice.h"
#include "report/layout/Page.h"
#include "support/PdfRaster.h"
#include "support/PdfWords.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

TextStyle style(const QString& family, double points, TextAlignment alignment, bool underline)
{
    TextStyle s;
    s.settings.family = family;
    s.settings.pointSize = points;
    s.settings.underline = underline;
    s.font = TextStyle::makeFont(s.settings);
    s.alignment = alignment;
    return s;
}

DrawObject text(int styleIndex, int top, const QString& value)
{
    DrawObject object;
    object.kind = DrawObject::Kind::Text;
    object.style = static_cast<qint16>(styleIndex);
    object.box = QRect(10000, top, 80000, 8000); // micrometres
    object.text = value;
    return object;
}

QList<test::PdfWord> written(const QString& pdf, const Page& page, bool prepared)
{
    PdfDevice device(pdf, QStringLiteral("Shaping"));
    device.begin(1);
    Page copy = page;
    if (prepared)
        device.prepare(copy);
    device.addPage(copy);
    device.finish();
    return test::pdfWords(pdf);
}

} // namespace

// A PDF draws the texts it shaped ahead from their glyphs, and the page reads exactly as the
// same page drawn as plain texts: each word in the same place, left, right or centred, in a
// font of its own or underlined. Texts that need a font other than their own (a tick mark
// Liberation Sans lacks) or break into lines are left to be shaped where they are drawn.
TEST(PdfTextShaping, TextsShapedAheadReadAsThePlainTexts)
{
    Page page;
    page.width = 210000;
    page.height = 297000;
    page.styles = std::make_shared<const std::vector<TextStyle>>(std::vector<TextStyle>{
        style(QStringLiteral("Liberation Sans"), 12, TextAlignment::Left, false),
        style(QStringLiteral("DejaVu Sans"), 18, TextAlignment::Right, false),
        style(QStringLiteral("Liberation Sans"), 10, TextAlignment::Center, true)});
    page.objects = {text(0, 10000, QStringLiteral("Wholemeal Bread 700g")),
                    text(1, 20000, QStringLiteral("12.95")),
                    text(2, 30000, QStringLiteral("Save 20% now")),
                    text(0, 40000, QStringLiteral("Fresh \u2713 today")),
                    text(0, 50000, QStringLiteral("Two\u2028lines")),
                    text(1, 60000, QStringLiteral("12.95"))};

    Page prepared = page;
    PdfDevice(QStringLiteral("unused.pdf"), QString()).prepare(prepared);
    ASSERT_TRUE(prepared.shapedTexts);
    const auto& shaped = prepared.shapedTexts->byObject;
    ASSERT_EQ(shaped.size(), page.objects.size());
    EXPECT_TRUE(shaped[0] && shaped[1] && shaped[2]);
    EXPECT_FALSE(shaped[3]) << "a fallback font";
    EXPECT_FALSE(shaped[4]) << "two lines";
    EXPECT_EQ(shaped[5], shaped[1]) << "the same text in the same style is shaped once";

    QTemporaryDir dir;
    const QString plainPdf = dir.filePath(QStringLiteral("plain.pdf"));
    const QString aheadPdf = dir.filePath(QStringLiteral("ahead.pdf"));
    const QList<test::PdfWord> plain = written(plainPdf, page, false);
    const QList<test::PdfWord> ahead = written(aheadPdf, page, true);
    ASSERT_EQ(plain.size(), ahead.size());
    ASSERT_GE(plain.size(), 10);
    for (int i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(ahead[i].text, plain[i].text);
        EXPECT_NEAR(ahead[i].box.left(), plain[i].box.left(), 0.01) << plain[i].text.toStdString();
        EXPECT_NEAR(ahead[i].box.right(), plain[i].box.right(), 0.01)
            << plain[i].text.toStdString();
        EXPECT_NEAR(ahead[i].box.top(), plain[i].box.top(), 0.01) << plain[i].text.toStdString();
    }
    // The underline is drawn too: the pages are the same to the pixel.
    const QImage plainImage = test::rasterisedPdfPage(plainPdf, 150);
    ASSERT_FALSE(plainImage.isNull());
    EXPECT_TRUE(plainImage == test::rasterisedPdfPage(aheadPdf, 150));
}

} // namespace shelvix::report
