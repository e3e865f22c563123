/*
 * Runs external barcode readers on a PNG and returns their text, for tests to compare with what
 * was encoded. Each reader's program is looked up through programPath, which records a test
 * failure naming the package when the program is missing, and the reader then returns an empty
 * text. zbarOriented asks zbarimg for XML and rebuilds one line per symbol. zxing decodes the PNG
 * itself and passes its grey pixels to a Python script. read picks a reader by its name.
 */
#include "support/BarcodeReader.h"

#include "support/ExternalTool.h"

#include <QImage>
#include <QStandardPaths>
#include <QTemporaryFile>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

namespace shelvix::test {

namespace BarcodeReader {

namespace {

// Uses EXPECT_FALSE, which does not end the test, so the empty path is returned and the callers
// skip running the program themselves.
QString programPath(const QString& program, const char* package)
{
    QString path = QStandardPaths::findExecutable(program);
    EXPECT_FALSE(path.isEmpty()) << program.toStdString() << " is not installed (" << package
                                 << "): run scripts/install-deps";
    return path;
}

// A reader that finds nothing ends with a non-zero status; that is an answer, not a failure.
QString read(const QString& program, const char* package, const QStringList& arguments)
{
    const QString path = programPath(program, package);
    return path.isEmpty() ? QString() : ExternalTool::run(path, arguments).trimmed();
}

} // namespace

QString zbar(const QString& png)
{
    // UPC-A and UPC-E are read as such, not folded into EAN-13.
    return read(QStringLiteral("zbarimg"), "zbar-tools",
                {QStringLiteral("--quiet"), QStringLiteral("-Supca.enable"),
                 QStringLiteral("-Supce.enable"), png});
}

QString zbarOriented(const QString& png)
{
    QXmlStreamReader xml(read(QStringLiteral("zbarimg"), "zbar-tools",
                              {QStringLiteral("--quiet"), QStringLiteral("--xml"), png}));
    // type and orientation hold the attributes of the last symbol element, and each data element
    // is paired with them. For example, symbol type="EAN-13" orientation="UP" followed by data
    // 5901234123457 gives "EAN-13:5901234123457 UP".
    QStringList symbols;
    QString type;
    QString orientation;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement())
            continue;
        if (xml.name() == QLatin1String("symbol")) {
            type = xml.attributes().value(QLatin1String("type")).toString();
            orientation = xml.attributes().value(QLatin1String("orientation")).toString();
        } else if (xml.name() == QLatin1String("data"))
            symbols << type + QLatin1Char(':') + xml.readElementText() + QLatin1Char(' ') +
                           orientation;
    }
    return symbols.join(QLatin1Char('\n'));
}

QString dmtx(const QString& png)
{
    return read(QStringLiteral("dmtxread"), "dmtx-utils",
                {QStringLiteral("--milliseconds=20000"), png});
}

QString zxing(const QString& png)
{
    // zxing-cpp's Python binding reads a numpy array: the raw grey pixels, row by row (Qt reads the
    // PNG, so Python needs no imaging module). Debian's own Python holds the binding.
    const QImage image = QImage(png).convertToFormat(QImage::Format_Grayscale8);
    EXPECT_FALSE(image.isNull()) << "cannot read " << png.toStdString();
    QTemporaryFile raw;
    if (image.isNull() || !raw.open())
        return {};
    // Only width bytes of each scan line are written, which drops Qt's padding of lines to a
    // 4-byte boundary. The file is then exactly height × width bytes, the shape that the script's
    // reshape(h, w) needs.
    for (int y = 0; y < image.height(); ++y)
        raw.write(reinterpret_cast<const char*>(image.constScanLine(y)), image.width());
    // Flushed so Python reads every byte while the file is still open; the file is removed when
    // raw goes out of scope.
    raw.flush();
    const QString script =
        QStringLiteral("import sys, numpy, zxingcpp\n"
                       "w, h = int(sys.argv[2]), int(sys.argv[3])\n"
                       "image = numpy.fromfile(sys.argv[1], dtype=numpy.uint8).reshape(h, w)\n"
                       "for r in zxingcpp.read_barcodes(image):\n"
                       "    print(r.format.name + ':' + r.text)\n");
    const QString python = programPath(QStringLiteral("/usr/bin/python3"), "python3");
    if (python.isEmpty())
        return {};
    bool ok = false;
    const QString out =
        ExternalTool::run(python,
                          {QStringLiteral("-c"), script, raw.fileName(),
                           QString::number(image.width()), QString::number(image.height())},
                          &ok);
    EXPECT_TRUE(ok) << "python3 with zxingcpp and numpy failed (python3-zxing-cpp, python3-numpy)";
    return out.trimmed();
}

QString read(const QString& reader, const QString& png)
{
    if (reader == QLatin1String("zbarimg"))
        return zbar(png);
    if (reader == QLatin1String("dmtxread"))
        return dmtx(png);
    return zxing(png);
}

} // namespace BarcodeReader

} // namespace shelvix::test
