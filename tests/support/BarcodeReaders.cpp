/*
 * Decodes an image with one of three external barcode readers, for tests that check generated
 * codes. decode first saves the image as a grey PNG under fixed names in workFolder, so two calls
 * that share a folder overwrite each other's files. It then runs zbarimg or dmtxread on the PNG.
 * Any other reader name goes to zxing-cpp's Python binding, which is fed the raw pixels.
 */
#include "support/BarcodeReaders.h"

#include "support/ExternalTool.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace shelvix::test {

namespace BarcodeReaders {

QString programPath(const QString& program)
{
    QString path = QStandardPaths::findExecutable(program);
    // EXPECT_FALSE does not end the test; the empty path goes on to the caller.
    EXPECT_FALSE(path.isEmpty()) << program.toStdString()
                                 << " is not installed: run scripts/install-deps";
    return path;
}

QString decode(const QString& reader, const QImage& image, const QString& workFolder)
{
    const QDir dir(workFolder);
    const QImage gray = image.convertToFormat(QImage::Format_Grayscale8);
    const QString png = dir.filePath(QStringLiteral("gray.png"));
    gray.save(png);
    if (reader == QLatin1String("zbarimg"))
        return ExternalTool::run(programPath(reader),
                                 {QStringLiteral("--quiet"), QStringLiteral("-Supca.enable"),
                                  QStringLiteral("-Supce.enable"), png})
            .trimmed();
    if (reader == QLatin1String("dmtxread"))
        return ExternalTool::run(programPath(reader), {QStringLiteral("--milliseconds=20000"), png})
            .trimmed();
    // zxing-cpp's Python binding reads a numpy array: the raw grey pixels, row by row.
    const QString raw = dir.filePath(QStringLiteral("gray.raw"));
    QFile file(raw);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    // Writing width bytes per line drops Qt's scan-line padding, leaving the packed height × width
    // array that reshape(h, w) expects.
    for (int y = 0; y < gray.height(); ++y)
        file.write(reinterpret_cast<const char*>(gray.constScanLine(y)), gray.width());
    file.close();
    // Unlike BarcodeReader::zxing, this script reads at most one symbol and prints an empty line
    // when it finds none or the one it finds is not valid.
    const QString script =
        QStringLiteral("import sys, numpy, zxingcpp\n"
                       "w, h = int(sys.argv[2]), int(sys.argv[3])\n"
                       "image = numpy.fromfile(sys.argv[1], dtype=numpy.uint8).reshape(h, w)\n"
                       "r = zxingcpp.read_barcode(image)\n"
                       "print(r.format.name + ':' + r.text if r and r.valid else '')\n");
    bool ok = false;
    const QString out =
        ExternalTool::run(programPath(QStringLiteral("/usr/bin/python3")),
                          {QStringLiteral("-c"), script, raw, QString::number(gray.width()),
                           QString::number(gray.height())},
                          &ok);
    EXPECT_TRUE(ok) << "python3 with zxingcpp and numpy failed (python3-zxing-cpp, "
                       "python3-numpy)";
    return out.trimmed();
}

} // namespace BarcodeReaders

} // namespace shelvix::test
