/*
 * Builds a shelf-label layout by taking the built-in one and replacing every element of its detail
 * band with a fixed set. The set is a rounded outline, an embedded logo picture, an ellipse with
 * the caption SALE on it, the name, dollars and cents fields, and a QR barcode of SCANCODE. The
 * logo is drawn in code and stored as PNG bytes, so nothing is read from disk. Positions and sizes
 * are integers in the layout's own units, passed through make.
 */
#include "ElementsLayout.h"

#include "report/builtin/BuiltInLabelLayout.h"

#include <QBuffer>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

namespace shelvix::bench {

namespace {

using report::ElementKind;
using report::ReportElement;

// The store's logo: a 360 x 160 PNG drawn here, so the benchmark needs no file.
QByteArray logoPng()
{
    // The background is transparent, so only the rounded rectangle, the circle and the two words
    // show.
    QImage image(360, 160, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    {
        // The painter lives in this inner block so that painting has ended before the image is
        // saved.
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(0x1b, 0x7a, 0x3a));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(4, 4, 352, 152), 28, 28);
        painter.setBrush(QColor(0xf2, 0xc1, 0x2e));
        painter.drawEllipse(QRectF(22, 30, 100, 100));
        painter.setPen(Qt::white);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(46);
        font.setBold(true);
        painter.setFont(font);
        painter.drawText(QRectF(130, 20, 220, 64), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("FRESH"));
        painter.drawText(QRectF(130, 76, 220, 64), Qt::AlignLeft | Qt::AlignVCenter,
                         QStringLiteral("MARKET"));
    }
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // The PNG is written into bytes through the buffer.
    image.save(&buffer, "PNG");
    return bytes;
}

// Sets the fields that every element here needs; the rest keep ReportElement's defaults.
ReportElement make(ElementKind kind, const char* name, int left, int top, int width, int height)
{
    ReportElement e;
    e.kind = kind;
    e.name = QString::fromLatin1(name);
    e.left = left;
    e.top = top;
    e.width = width;
    e.height = height;
    return e;
}

} // namespace

report::ReportLayout elementsLayout()
{
    report::ReportLayout layout = report::BuiltInLabelLayout::create();
    // A reference into layout, so the clearing and appending below change the layout that is
    // returned.
    QList<ReportElement>& label = layout.band(report::BandKind::Detail).elements;
    label.clear();

    ReportElement outline = make(ElementKind::Shape, "ppShape1", 800, 800, 64166, 35177);
    outline.shape = report::ShapeKind::RoundedRectangle;
    outline.cornerRadius = 3000;
    outline.penWidth = 300;
    outline.colour = report::ColorRef::fixed(0x1b7a3a);
    label.append(outline);

    ReportElement logo = make(ElementKind::Picture, "ppImage1", 2500, 2200, 20000, 8900);
    logo.picture.fileName = QStringLiteral("logo.png");
    // The PNG bytes are carried in the element itself; the file name is only a name.
    logo.picture.embedded = true;
    logo.picture.data = logoPng();
    label.append(logo);

    ReportElement burst = make(ElementKind::Shape, "ppShape2", 47000, 1800, 16000, 9500);
    burst.shape = report::ShapeKind::Ellipse;
    // Not transparent, so the background colour fills the ellipse, which has no pen.
    burst.transparent = false;
    burst.background = report::ColorRef::fixed(0xd01010);
    burst.penWidth = 0;
    label.append(burst);
    // Same left edge and width as the ellipse, so the centred caption sits across it.
    ReportElement sale = make(ElementKind::Caption, "ppLabel1", 47000, 4000, 16000, 5000);
    sale.caption = QStringLiteral("SALE");
    sale.font = {QStringLiteral("DejaVu Sans"), 13, true, false, false};
    sale.colour = report::ColorRef::white();
    sale.alignment = report::TextAlignment::Center;
    label.append(sale);

    ReportElement name = make(ElementKind::FieldText, "ppDBText1", 2500, 12000, 40000, 9500);
    name.fieldName = QStringLiteral("NAME");
    name.font = {QStringLiteral("DejaVu Sans"), 14, true, false, false};
    // Wrapped, then shrunk when the name does not fit, down to size 6 at the smallest.
    name.wordWrap = true;
    name.shrinkToFit = true;
    name.minFontSize = 6;
    label.append(name);

    ReportElement dollars = make(ElementKind::FieldText, "ppDBText2", 2500, 22000, 30000, 12500);
    dollars.fieldName = QStringLiteral("PRICE_DOLLOR");
    dollars.font = {QStringLiteral("DejaVu Sans"), 30, true, false, false};
    dollars.alignment = report::TextAlignment::Right;
    label.append(dollars);
    ReportElement cents = make(ElementKind::FieldText, "ppDBText3", 33000, 23000, 10000, 6000);
    cents.fieldName = QStringLiteral("PRICE_CENT");
    cents.font = {QStringLiteral("DejaVu Sans"), 15, true, false, false};
    label.append(cents);

    ReportElement qr = make(ElementKind::Barcode, "ppDBBarCode1", 45000, 13500, 20000, 21000);
    qr.fieldName = QStringLiteral("SCANCODE");
    qr.barcode.symbology = QStringLiteral("QR Code");
    qr.barcode.barWidth = 500;
    // The QR code is drawn without its text.
    qr.barcode.humanReadable = false;
    label.append(qr);
    return layout;
}

} // namespace shelvix::bench
