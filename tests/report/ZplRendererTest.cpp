#include "support/ZplRenderer.h"

#include "report/barcode/BarcodeEncoder.h"
#include "support/BarcodeReader.h"

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

// ZPL II labels rendered back by a renderer we did not write (zpl-renderer-js) and read by
// independent barcode readers: what the thermal-printer device may rely on in that renderer.
namespace shelvix::test {

namespace {

enum class Reader
{
    Zbar,
    Dmtx,
    Zxing
};

struct Case
{
    const char* name;
    const char* field; // one field, from ^BY to ^FS, placed at ^FO40,40
    Reader reader;
    const char* decoded; // what the reader gives back; empty: the renderer draws no symbol
};

void PrintTo(const Case& c, std::ostream* out)
{
    *out << c.field;
}

QString decode(Reader reader, const QString& png)
{
    switch (reader) {
    case Reader::Zbar:
        return BarcodeReader::zbar(png);
    case Reader::Dmtx:
        return BarcodeReader::dmtx(png);
    case Reader::Zxing:
        return BarcodeReader::zxing(png);
    }
    return {};
}

class ZplRendererTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        QString why;
        if (!ZplRenderer::available(why))
            GTEST_SKIP() << why.toStdString();
        ASSERT_TRUE(dir.isValid());
    }

    // Writes the stream to a file and renders it; one PNG path per label.
    QStringList render(const QByteArray& zpl, int dpi, const QString& name = QStringLiteral("l"))
    {
        const QString file = dir.filePath(name + QStringLiteral(".zpl"));
        QFile out(file);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(zpl);
        out.close();
        return ZplRenderer::render(file, dpi, dir.filePath(name));
    }

    QTemporaryDir dir;
};

class NativeSymbology : public ZplRendererTest, public ::testing::WithParamInterface<Case>
{
};

// Each symbology's native command, rendered at 203 and 300 dpi (the renderer works in dots, so
// both give the same symbol), reads back as its data.
TEST_P(NativeSymbology, DecodesToItsData)
{
    const Case& c = GetParam();
    for (const int dpi : {203, 300}) {
        SCOPED_TRACE(dpi);
        const QByteArray zpl =
            QByteArray("^XA^CI28^PW600^LL400^LH0,0^FO40,40") + c.field + QByteArray("^XZ\n");
        const QStringList labels = render(zpl, dpi, QStringLiteral("dpi%1").arg(dpi));
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(decode(c.reader, labels.first()), QString::fromUtf8(c.decoded));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, NativeSymbology,
    ::testing::Values(
        // The check digit is added to 12 digits; a wrong 13th digit is corrected, so a stored
        // code with a wrong check digit cannot go through ^BE.
        Case{"Ean13", "^BY2^BEN,80,Y,N^FD590123412345^FS", Reader::Zbar, "EAN-13:5901234123457"},
        Case{"Ean13WrongCheckDigit", "^BY2^BEN,80,Y,N^FD5901234123450^FS", Reader::Zbar,
             "EAN-13:5901234123457"},
        // No symbol: the renderer prints the data as text, so these need bars of our own.
        Case{"Ean8", "^BY2^B8N,80,Y,N^FD96385074^FS", Reader::Zbar, ""},
        Case{"UpcA", "^BY2^BUN,80,Y,N,Y^FD036000291452^FS", Reader::Zbar, ""},
        Case{"UpcE", "^BY2^B9N,80,Y,N,Y^FD01234565^FS", Reader::Zbar, ""},
        Case{"GS1DataBar", "^BY2^BRN,1,2,1,80^FD0950110153000^FS", Reader::Zxing, ""},
        // Mode A picks the subsets itself; the default mode N writes everything in subset B.
        Case{"Code128", "^BY2^BCN,80,Y,N,N,A^FDShelf 42/b^FS", Reader::Zbar, "CODE-128:Shelf 42/b"},
        Case{"Code128Rotated", "^BY2^BCR,80,Y,N,N,A^FDShelf 42/b^FS", Reader::Zbar,
             "CODE-128:Shelf 42/b"},
        Case{"Code39", "^BY2,3^B3N,N,80,Y,N^FDSHELF-42^FS", Reader::Zbar, "CODE-39:SHELF-42"},
        Case{"Interleaved2of5", "^BY2,3^B2N,80,Y,N,N^FD12345670^FS", Reader::Zbar, "I2/5:12345670"},
        // Without the "QA," prefix the renderer takes the data's first three characters for it.
        Case{"QrCode", "^BQN,2,5^FDQA,https://shelvix.example.org/item/5012345678900^FS",
             Reader::Zbar, "QR-Code:https://shelvix.example.org/item/5012345678900"},
        Case{"DataMatrix", "^BXN,5,200^FD5012345678900 Shelf 42^FS", Reader::Dmtx,
             "5012345678900 Shelf 42"},
        Case{"Pdf417", "^BY2^B7N,8,3,4,,N^FD5012345678900 Shelf 42^FS", Reader::Zxing,
             "PDF417:5012345678900 Shelf 42"}),
    [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

struct Fallback
{
    const char* symbology;
    const char* data;
    Reader reader;
    const char* decoded;
};

void PrintTo(const Fallback& f, std::ostream* out)
{
    *out << f.symbology << " \"" << f.data << '"';
}

class BarsAsBoxes : public ZplRendererTest, public ::testing::WithParamInterface<Fallback>
{
};

// The symbologies the renderer has no command for read back when each bar of our own encoder is
// drawn as a filled ^GB box of whole dots: 2-dot modules at 203 dpi, 3-dot modules at 300 dpi.
TEST_P(BarsAsBoxes, DecodeToTheirData)
{
    const Fallback& f = GetParam();
    report::BarcodeSettings settings;
    settings.symbology = QString::fromUtf8(f.symbology);
    const report::BarcodeEncoding encoding =
        report::BarcodeEncoder::encode(settings, QString::fromUtf8(f.data));
    ASSERT_TRUE(encoding) << encoding.problem.toStdString();
    for (const int dpi : {203, 300}) {
        SCOPED_TRACE(dpi);
        const int module = dpi == 203 ? 2 : 3;
        const int height = 30 * module;
        QByteArray zpl = "^XA^PW800^LL300^LH0,0";
        for (const report::BarcodeSymbol::Bar& bar : encoding.symbol->bars) {
            // A box whose line thickness is its smaller side is filled.
            const int width = qRound(bar.width * module);
            const int barHeight = qRound(bar.height * height);
            zpl += QStringLiteral("^FO%1,%2^GB%3,%4,%5^FS")
                       .arg(40 + qRound(bar.x * module))
                       .arg(40 + qRound(bar.y * height))
                       .arg(width)
                       .arg(barHeight)
                       .arg(std::min(width, barHeight))
                       .toLatin1();
        }
        zpl += "^XZ\n";
        const QStringList labels = render(zpl, dpi, QStringLiteral("dpi%1").arg(dpi));
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(decode(f.reader, labels.first()), QString::fromUtf8(f.decoded));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Symbologies, BarsAsBoxes,
    ::testing::Values(Fallback{"EAN-8", "96385074", Reader::Zbar, "EAN-8:96385074"},
                      Fallback{"UPC-A", "036000291452", Reader::Zbar, "UPC-A:036000291452"},
                      Fallback{"UPC-E", "01234565", Reader::Zbar, "UPC-E:01234565"},
                      Fallback{"GS1 DataBar", "09501101530003", Reader::Zbar,
                               "DataBar:0109501101530003"}),
    [](const ::testing::TestParamInfo<Fallback>& info) {
        return QString::fromUtf8(info.param.symbology)
            .remove(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))
            .toStdString();
    });

// Every ^XA...^XZ of one stream becomes one image of ^PW x ^LL dots, in order, and a box lands on
// exactly the dots its ^FO and ^GB name.
TEST_F(ZplRendererTest, EveryLabelBecomesOneImageOfItsSize)
{
    const QStringList labels = render("^XA^PW320^LL160^LH0,0^FO10,20^GB40,30,30^FS^XZ\n"
                                      "^XA^PW320^LL160^LH0,0^FO200,100^GB60,20,20^FS^XZ\n",
                                      203);
    ASSERT_EQ(labels.size(), 2);
    const QList<QRect> boxes = {QRect(10, 20, 40, 30), QRect(200, 100, 60, 20)};
    for (int i = 0; i < 2; ++i) {
        const QImage image = QImage(labels[i]).convertToFormat(QImage::Format_Grayscale8);
        ASSERT_EQ(image.size(), QSize(320, 160));
        QRect ink;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.constScanLine(y)[x] < 128)
                    ink |= QRect(x, y, 1, 1);
        EXPECT_EQ(ink, boxes[i]);
    }
}

// A stream the renderer cannot take fails the test that renders it, with the reason.
TEST_F(ZplRendererTest, BrokenStreamFailsWithTheReason)
{
    // The last label is not closed.
    EXPECT_NONFATAL_FAILURE(render("^XA^PW320^LL160^FO10,20^GB40,30,30^FS\n", 203),
                            "the last label is not closed");
    // Base64 graphic data without compression is a form this renderer refuses.
    EXPECT_NONFATAL_FAILURE(render("^XA^PW320^LL160^FO10,10^GFA,2,2,1,:B64:/wA=:1234^FS^XZ\n", 203),
                            "the renderer refused");
}

} // namespace

} // namespace shelvix::test
