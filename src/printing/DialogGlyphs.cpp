/*
 * Paints the print dialog's button pictures. Each public function hands a painting lambda to draw,
 * which supplies a fresh transparent, antialiased 16 by 16 pixmap and wraps the result in a QIcon.
 * print reuses the platform printer picture, so the dialog's print button matches the main
 * window's.
 */
#include "printing/DialogGlyphs.h"

#include "platform/ui/PrinterGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <functional>

namespace shelvix {

namespace DialogGlyphs {

namespace {

QIcon draw(const std::function<void(QPainter&)>& paint)
{
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return QIcon(pixmap);
}

} // namespace

QIcon save()
{
    return draw([](QPainter& p) {
        p.setPen(QColor(30, 30, 90));
        p.setBrush(QColor(60, 90, 180));
        // A floppy disk: a blue body with a white shutter at the top and a grey label at the
        // bottom.
        p.drawRect(QRectF(1.5, 1.5, 13, 13));
        p.setBrush(Qt::white);
        p.drawRect(QRectF(4.5, 1.5, 7, 5));
        p.setBrush(QColor(200, 200, 200));
        p.drawRect(QRectF(3.5, 9.5, 9, 5));
    });
}

QIcon cancel()
{
    return draw([](QPainter& p) {
        // Two red strokes with round caps cross from corner to corner.
        p.setPen(QPen(QColor(200, 0, 0), 2.4, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        p.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

QIcon makeDefault()
{
    return draw([](QPainter& p) {
        // The tick is one open path with round joins, so the bend stays smooth at this size.
        p.setPen(QPen(QColor(0, 130, 0), 2.4, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        QPainterPath tick;
        tick.moveTo(2.5, 8.5);
        tick.lineTo(6.5, 12.5);
        tick.lineTo(13.5, 3.5);
        p.drawPath(tick);
    });
}

QIcon rename()
{
    return draw([](QPainter& p) {
        p.setPen(QColor(40, 40, 40));
        p.setBrush(QColor(250, 220, 90));
        QPainterPath pencil;
        // A slanted yellow pencil, closed at its tip, drawn above a baseline on the bottom pixel
        // row.
        pencil.moveTo(3, 13);
        pencil.lineTo(4, 10);
        pencil.lineTo(11, 3);
        pencil.lineTo(13, 5);
        pencil.lineTo(6, 12);
        pencil.closeSubpath();
        p.drawPath(pencil);
        p.drawLine(QPointF(1, 15), QPointF(15, 15));
    });
}

QIcon newTemplate()
{
    return draw([](QPainter& p) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        // A blank page, with a green plus over its lower right corner.
        p.drawRect(QRectF(2.5, 1.5, 9, 13));
        p.setPen(QPen(QColor(0, 130, 0), 2));
        p.drawLine(QPointF(12, 9), QPointF(12, 15));
        p.drawLine(QPointF(9, 12), QPointF(15, 12));
    });
}

QIcon preview()
{
    return draw([](QPainter& p) {
        p.setPen(QColor(60, 60, 60));
        p.setBrush(Qt::white);
        // A page under a magnifying glass whose handle runs to the bottom right corner.
        p.drawRect(QRectF(1.5, 1.5, 9, 12));
        p.setPen(QPen(QColor(40, 40, 40), 1.6));
        p.setBrush(QColor(180, 220, 255));
        p.drawEllipse(QPointF(9, 9), 3.5, 3.5);
        p.drawLine(QPointF(11.5, 11.5), QPointF(15, 15));
    });
}

QIcon print()
{
    return platform::printerGlyph();
}

} // namespace DialogGlyphs

} // namespace shelvix
