// Build helper: renders the program's SVG icon to the PNG sizes of the hicolor icon theme.
//   render_icon ICON.svg OUTDIR SIZE...   writes OUTDIR/SIZExSIZE/apps/NAME.png
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>

int main(int argc, char** argv)
{
    QTextStream err(stderr);
    // At least one size is needed. A usage error or a bad size exits with 2, and a read or write
    // failure exits with 1.
    if (argc < 4) {
        err << "usage: render_icon ICON.svg OUTDIR SIZE...\n";
        return 2;
    }
    const QString svg = QString::fromLocal8Bit(argv[1]);
    const QString outFolder = QString::fromLocal8Bit(argv[2]);
    QSvgRenderer renderer(svg);
    if (!renderer.isValid()) {
        err << "render_icon: cannot read " << svg << '\n';
        return 1;
    }
    for (int i = 3; i < argc; ++i) {
        // toInt gives 0 for text that is not a number, so "abc", "0" and "-16" all stop the run as
        // bad sizes. Any sizes given before the bad one are already written by then.
        const int size = QByteArray(argv[i]).toInt();
        if (size <= 0) {
            err << "render_icon: bad size " << argv[i] << '\n';
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32);
        // A new QImage's pixels are undefined, so the fill keeps the parts the SVG leaves empty
        // see-through.
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter);
        painter.end();
        // With OUTDIR "out" and size 48 the file is "out/48x48/apps/NAME.png", where NAME is the
        // SVG file's name before its first dot.
        const QString folder = QStringLiteral("%1/%2x%2/apps").arg(outFolder).arg(size);
        const QString file =
            folder + QLatin1Char('/') + QFileInfo(svg).baseName() + QStringLiteral(".png");
        if (!QDir().mkpath(folder) || !image.save(file, "PNG")) {
            err << "render_icon: cannot write " << file << '\n';
            return 1;
        }
    }
    return 0;
}
