/*
 * Draws the program's pictures: the program icon is rendered from an SVG resource at any asked
 * size, the printer comes from the platform glyph, and the close cross is painted by hand on a
 * 16-pixel pixmap.
 */
#include "shell/ShellIcons.h"

#include "platform/ui/PrinterGlyph.h"

#include <QPainter>
#include <QSvgRenderer>

namespace shelvix {

namespace ShellIcons {

// The program's icon, the same picture the desktop shows for its entry (packaging/icons).
QPixmap programPixmap(int size)
{
    // The pixmap is cleared to transparent first, since a new pixmap's content is undefined.
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    QSvgRenderer(QStringLiteral(":/shelvix/icons/shelvix.svg")).render(&p);
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    // Several sizes, so each place that shows the icon can use a picture drawn for its size.
    for (int size : {16, 24, 32, 48, 64, 128, 256})
        icon.addPixmap(programPixmap(size));
    return icon;
}

QIcon printerIcon()
{
    return platform::printerGlyph();
}

QIcon closeIcon()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1));
    p.setBrush(Qt::white);
    // Half-pixel coordinates put the 1-pixel frame on pixel centres, keeping it sharp.
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return QIcon(pixmap);
}

} // namespace ShellIcons

} // namespace shelvix
