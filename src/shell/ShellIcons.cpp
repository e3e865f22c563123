#include "shell/ShellIcons.h"

#include "platform/ui/PrinterGlyph.h"

#include <QPainter>
#include <QPainterPath>

namespace shelvix {

namespace ShellIcons {

QPixmap programPixmap(int size)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    // A price tag hanging from a shelf edge, with a few bars on it.
    p.setPen(QPen(QColor(40, 40, 40), 1.2));
    p.setBrush(QColor(255, 214, 64));
    QPainterPath tag;
    tag.moveTo(4, 9);
    tag.lineTo(22, 9);
    tag.lineTo(29, 16);
    tag.lineTo(22, 23);
    tag.lineTo(4, 23);
    tag.closeSubpath();
    p.drawPath(tag);
    p.setBrush(Qt::white);
    p.drawEllipse(QPointF(23.5, 16), 1.8, 1.8);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30));
    const qreal bars[][2] = {{6, 1}, {8, 2}, {11, 1}, {13, 1}, {15, 2}, {18, 1}};
    for (const auto& bar : bars)
        p.drawRect(QRectF(bar[0], 12, bar[1], 8));
    p.setBrush(QColor(180, 30, 30));
    p.drawRect(QRectF(2, 4, 28, 2));
    return pixmap;
}

QIcon programIcon()
{
    QIcon icon;
    for (int size : {16, 32, 48, 64})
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
    p.drawRect(QRectF(1.5, 1.5, 13, 13));
    p.setPen(QPen(QColor(200, 0, 0), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(4.5, 4.5), QPointF(11.5, 11.5));
    p.drawLine(QPointF(11.5, 4.5), QPointF(4.5, 11.5));
    return QIcon(pixmap);
}

} // namespace ShellIcons

} // namespace shelvix
