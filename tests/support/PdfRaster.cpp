/*
 * Renders one PDF page to a QImage by running pdftoppm into a temporary directory and loading the
 * PNG it wrote there.
 */
#include "support/PdfRaster.h"

#include "support/ExternalTool.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::test {

QImage rasterisedPdfPage(const QString& pdf, int dpi, int page, QRect crop)
{
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // -f and -l both take the page, so only that page is drawn. -singlefile names the output
    // prefix.png, with no page number in the name.
    QStringList arguments = {QStringLiteral("-r"),   QString::number(dpi),
                             QStringLiteral("-f"),   QString::number(page),
                             QStringLiteral("-l"),   QString::number(page),
                             QStringLiteral("-png"), QStringLiteral("-singlefile")};
    // A null crop, the default, draws the whole page.
    if (!crop.isNull())
        arguments << QStringLiteral("-x") << QString::number(crop.x()) << QStringLiteral("-y")
                  << QString::number(crop.y()) << QStringLiteral("-W")
                  << QString::number(crop.width()) << QStringLiteral("-H")
                  << QString::number(crop.height());
    arguments << pdf << prefix;
    bool ok = false;
    QString why;
    ExternalTool::run(QStringLiteral("pdftoppm"), arguments, &ok, &why);
    EXPECT_TRUE(ok) << "pdftoppm failed: " << why.toStdString();
    return ok ? QImage(prefix + QStringLiteral(".png")) : QImage();
}

} // namespace shelvix::test
