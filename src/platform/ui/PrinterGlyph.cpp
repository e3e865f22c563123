/*
 * Paints the printer picture into a transparent, antialiased 16 by 16 pixmap; the half-pixel
 * coordinates centre the one-pixel outlines on pixel rows, so the edges stay sharp.
 */
#include "platform/ui/PrinterGlyph.h"

#include <QPainter>
#include <QPixmap>

namespace shelvix::platform {

QIcon printerGlyph()
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QColor(40, 40, 40));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 1.5, 7, 5)); // paper going in
    p.setBrush(QColor(160, 160, 160));
    p.drawRect(QRectF(1.5, 6.5, 13, 6)); // body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(4.5, 10.5, 7, 4.5)); // paper coming out
    p.setPen(QColor(0, 160, 0));
    p.drawPoint(QPointF(12.5, 8.5)); // power light
    return QIcon(pixmap);
}

} // namespace shelvix::platform
