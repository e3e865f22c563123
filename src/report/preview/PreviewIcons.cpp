/*
 * Gives each toolbar glyph an icon. The desktop theme's icon is used, looked up by its standard
 * name, when the theme has it. Otherwise the icon is a 24-pixel pixmap painted here in one dark
 * ink with a 1.5-pixel pen, except Print, which takes platform::printerGlyph at the same size.
 * Each call to icon() makes the icon afresh; nothing is cached.
 */
#include "report/preview/PreviewIcons.h"

#include "platform/ui/PrinterGlyph.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace shelvix::report {

namespace PreviewIcons {

namespace {

// Matches the 24 × 24 icon size the preview's toolbar asks for.
constexpr int Size = 24;
const QColor Ink(50, 50, 50);

// A sheet of paper with a folded corner, inside the given rectangle.
void drawPage(QPainter& p, const QRectF& r)
{
    // The top-right corner is cut 4 units each way to show the fold. The white fill covers
    // whatever lies under the sheet.
    QPainterPath sheet;
    sheet.moveTo(r.topLeft());
    sheet.lineTo(r.right() - 4, r.top());
    sheet.lineTo(r.right(), r.top() + 4);
    sheet.lineTo(r.bottomRight());
    sheet.lineTo(r.bottomLeft());
    sheet.closeSubpath();
    p.setBrush(Qt::white);
    p.drawPath(sheet);
}

// A triangle pointing left or right, its tip at x.
void drawArrowHead(QPainter& p, double x, bool left)
{
    // The base lies 7 units behind the tip and spans y 6 to 18, so every arrow centres on the
    // icon's middle line, y 12.
    const double back = left ? x + 7 : x - 7;
    p.setBrush(Ink);
    p.drawPolygon(QPolygonF({QPointF(x, 12), QPointF(back, 6), QPointF(back, 18)}));
}

QPixmap drawn(Glyph glyph)
{
    QPixmap pixmap(Size, Size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(Ink, 1.5));
    switch (glyph) {
    case Glyph::Print:
        // The painter is ended on the unused canvas, and the platform's printer drawing is
        // returned at the same size instead.
        p.end();
        return platform::printerGlyph().pixmap(Size, Size);
    case Glyph::Export:
        // A page with an arrow leaving it downwards, into a file.
        drawPage(p, QRectF(5.5, 2.5, 13, 14));
        // The shaft runs to 17, past the head's base at 16, so no gap shows between shaft and
        // head.
        p.drawLine(QPointF(12, 6), QPointF(12, 17));
        p.setBrush(Ink);
        p.drawPolygon(QPolygonF({QPointF(12, 22), QPointF(7.5, 16), QPointF(16.5, 16)}));
        break;
    case Glyph::WholePage:
        drawPage(p, QRectF(6.5, 2.5, 11, 19));
        break;
    case Glyph::PageWidth:
        drawPage(p, QRectF(3.5, 2.5, 17, 19));
        // A double-headed arrow across the middle of a wide sheet.
        p.drawLine(QPointF(6, 12), QPointF(18, 12));
        p.drawLine(QPointF(6, 12), QPointF(9, 9));
        p.drawLine(QPointF(6, 12), QPointF(9, 15));
        p.drawLine(QPointF(18, 12), QPointF(15, 9));
        p.drawLine(QPointF(18, 12), QPointF(15, 15));
        break;
    case Glyph::ActualSize: {
        QFont font = p.font();
        font.setPixelSize(11);
        font.setBold(true);
        p.setFont(font);
        p.drawText(QRectF(0, 0, Size, Size), Qt::AlignCenter, QStringLiteral("1:1"));
        break;
    }
    case Glyph::FirstPage:
        // A bar at x 6, then two heads tipped at 8 and 14. Last Page mirrors this with heads at 10
        // and 16 and the bar at 18.
        p.drawLine(QPointF(6, 6), QPointF(6, 18));
        drawArrowHead(p, 8, true);
        drawArrowHead(p, 14, true);
        break;
    case Glyph::PriorPage:
        drawArrowHead(p, 8, true);
        break;
    case Glyph::NextPage:
        drawArrowHead(p, 16, false);
        break;
    case Glyph::LastPage:
        drawArrowHead(p, 10, false);
        drawArrowHead(p, 16, false);
        p.drawLine(QPointF(18, 6), QPointF(18, 18));
        break;
    case Glyph::Close:
        // A thicker pen with round caps for the cross.
        p.setPen(QPen(Ink, 2.5, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(7, 7), QPointF(17, 17));
        p.drawLine(QPointF(17, 7), QPointF(7, 17));
        break;
    }
    return pixmap;
}

const char* themeName(Glyph glyph)
{
    switch (glyph) {
    case Glyph::Print:
        return "document-print";
    case Glyph::Export:
        return "document-save-as";
    case Glyph::WholePage:
        return "zoom-fit-best";
    case Glyph::PageWidth:
        return "zoom-fit-width";
    case Glyph::ActualSize:
        return "zoom-original";
    case Glyph::FirstPage:
        return "go-first";
    case Glyph::PriorPage:
        return "go-previous";
    case Glyph::NextPage:
        return "go-next";
    case Glyph::LastPage:
        return "go-last";
    case Glyph::Close:
        return "window-close";
    }
    // Reached only for a value outside the enumeration, which gets an empty name.
    return "";
}

} // namespace

QIcon icon(Glyph glyph)
{
    const QString name = QString::fromLatin1(themeName(glyph));
    if (QIcon::hasThemeIcon(name))
        return QIcon::fromTheme(name);
    return QIcon(drawn(glyph));
}

} // namespace PreviewIcons

} // namespace shelvix::report
