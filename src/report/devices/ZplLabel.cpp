#include "report/devices/ZplLabel.h"

#include "report/barcode/Symbology.h"
#include "report/devices/ZplBarcodeCommand.h"
#include "report/devices/ZplFieldData.h"
#include "report/devices/ZplFont.h"
#include "report/devices/ZplGraphicField.h"
#include "report/model/Micrometres.h"

#include <QPainter>
#include <QSvgRenderer>
#include <algorithm>

namespace shelvix::report {

namespace {

// A thermal printer prints black or nothing: a colour prints where it is darker than half grey.
bool prints(QRgb colour)
{
    return qAlpha(colour) >= 128 && qGray(colour) < 128;
}

QByteArray num(int value)
{
    return QByteArray::number(value);
}

} // namespace

ZplLabel::ZplLabel(int dotsPerInch, const ReportBand& band)
    : m_dotsPerInch(dotsPerInch)
    , m_band(band)
{
}

int ZplLabel::dots(Micrometres length) const
{
    return static_cast<int>(std::lround(Units::toDots(length, m_dotsPerInch)));
}

QRect ZplLabel::dotBox(const QRect& box) const
{
    // Both corners rounded, so neighbouring boxes stay neighbours.
    const int left = dots(box.left() - m_origin.x());
    const int top = dots(box.top() - m_origin.y());
    const int right = dots(box.left() + box.width() - m_origin.x());
    const int bottom = dots(box.top() + box.height() - m_origin.y());
    return QRect(left, top, right - left, bottom - top);
}

void ZplLabel::origin(int x, int y)
{
    m_out += "^FO" + num(qMax(0, x)) + ',' + num(qMax(0, y));
}

void ZplLabel::origin(const QRect& box)
{
    origin(box.left(), box.top());
}

QByteArray ZplLabel::write(const Page& page, std::span<const DrawObject> objects, QPoint origin,
                           QSize size, int copies, bool outline)
{
    m_origin = origin;
    m_out.clear();
    const int width = qMax(1, dots(size.width()));
    const int length = qMax(1, dots(size.height()));
    m_out += "^XA^CI28^PW" + num(width) + "^LL" + num(length) + "^LH0,0\n";
    for (size_t i = 0; i < objects.size(); ++i) {
        const DrawObject& object = objects[i];
        switch (object.kind) {
        case DrawObject::Kind::Text:
            writeText(page, object);
            break;
        case DrawObject::Kind::Barcode:
            i += writeBarcode(objects.subspan(i)) - 1;
            break;
        case DrawObject::Kind::Fill:
            writeFill(object);
            break;
        case DrawObject::Kind::Line:
            writeLine(object);
            break;
        case DrawObject::Kind::Frame:
            writeFrame(object);
            break;
        case DrawObject::Kind::Shape:
            writeShape(object);
            break;
        case DrawObject::Kind::Picture:
            writePicture(page, object);
            break;
        case DrawObject::Kind::CheckMark:
            writeCheckMark(object);
            break;
        }
    }
    if (outline)
        m_out += "^FO0,0^GB" + num(width) + ',' + num(length) + ",1^FS\n";
    if (copies > 1)
        m_out += "^PQ" + num(copies) + ",0,1,N";
    m_out += "^XZ\n";
    return m_out;
}

void ZplLabel::writeText(const Page& page, const DrawObject& object)
{
    if (object.text.isEmpty() || !page.styles || object.style < 0 ||
        object.style >= static_cast<int>(page.styles->size()))
        return;
    const TextStyle& style = (*page.styles)[object.style];
    if (!prints(style.colour))
        return;
    const QRect box = dotBox(object.box);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const ZplFont::Fitted font = ZplFont::fit(object.text, Units::toDots(Units::fromPoints(style.settings.pointSize), m_dotsPerInch),
                                              box.width(), box.height());
    char justify = 'L';
    if (style.alignment == TextAlignment::Right)
        justify = 'R';
    else if (style.alignment == TextAlignment::Center)
        justify = 'C';
    origin(box.left(), box.top() + font.top);
    m_out += "^A0N," + num(font.height) + ',' + num(font.width) + "^FB" + num(box.width()) +
             ",1,0," + justify + "^FH^FD" + ZplFieldData::escaped(object.text) + "^FS\n";
}

size_t ZplLabel::writeBarcode(std::span<const DrawObject> objects)
{
    const DrawObject& marker = objects[0];
    // The encoder's bars (Fill) and digits (Text) follow the marker.
    size_t end = 1;
    while (end < objects.size() && objects[end].element == marker.element &&
           objects[end].record == marker.record &&
           (objects[end].kind == DrawObject::Kind::Fill ||
            objects[end].kind == DrawObject::Kind::Text))
        ++end;
    std::span<const DrawObject> placed = objects.subspan(1, end - 1);
    std::vector<DrawObject> bars;
    std::vector<DrawObject> digits;
    for (const DrawObject& object : placed)
        (object.kind == DrawObject::Kind::Fill ? bars : digits).push_back(object);
    if (bars.empty() || !prints(marker.colour))
        return end; // a refused code: nothing to print
    if (marker.element < 0 || marker.element >= m_band.elements.size())
        return end;
    const ReportElement& element = m_band.elements[marker.element];

    // The symbol's extent and module as our encoder placed it.
    QRect extent;
    Micrometres module = std::numeric_limits<Micrometres>::max();
    Micrometres barHeight = std::numeric_limits<Micrometres>::max();
    for (const DrawObject& bar : bars) {
        extent = extent.isNull() ? bar.box : extent.united(bar.box);
        module = qMin(module, qMin(bar.box.width(), bar.box.height()));
        barHeight = qMin(barHeight, bar.box.height());
    }
    const Symbology* symbology = Symbology::find(element.barcode.symbology);
    const bool matrix = symbology && symbology->shape == Symbology::Shape::Matrix;
    if (!matrix)
        module = std::ranges::min(bars, {}, [](const DrawObject& b) { return b.box.width(); })
                     .box.width();

    const QRect box = dotBox(extent);
    const int modules = static_cast<int>(std::lround(static_cast<double>(extent.width()) / module));
    int moduleDots = qMax(1, dots(module));
    if (modules > 0 && modules * moduleDots > box.width() + moduleDots / 2)
        moduleDots = qMax(1, box.width() / modules);

    ZplBarcodeCommand::Request request;
    request.symbology = element.barcode.symbology;
    request.data = marker.text;
    request.module = moduleDots;
    request.barHeight = qMax(1, dots(barHeight));
    request.humanReadable = !digits.empty();
    const std::optional<QByteArray> command = ZplBarcodeCommand::native(request);
    if (!command) {
        writeBarsAsGraphic(bars, module);
        for (const DrawObject& digit : digits)
            writeText(Page{}, digit);
        return end;
    }
    // Centred where our symbol stands, at whole dots.
    const int width = modules * moduleDots;
    int left = box.left() + (box.width() - width) / 2;
    int top = box.top();
    if (matrix) {
        const int rows = static_cast<int>(std::lround(static_cast<double>(extent.height()) / module));
        top = box.top() + (box.height() - rows * moduleDots) / 2;
    }
    origin(left, top);
    m_out += *command + '\n';
    return end;
}

void ZplLabel::writeBarsAsGraphic(std::span<const DrawObject> bars, Micrometres module)
{
    // The bars snapped to a grid of whole modules of whole dots, as the printer would draw them.
    QRect extent;
    for (const DrawObject& bar : bars)
        extent = extent.isNull() ? bar.box : extent.united(bar.box);
    const int moduleDots = qMax(1, dots(module));
    auto snap = [&](int length) {
        return static_cast<int>(std::lround(static_cast<double>(length) / module)) * moduleDots;
    };
    const QSize size(qMax(1, snap(extent.width())), qMax(1, dots(extent.height())));
    QImage image(size, QImage::Format_Mono);
    image.setColorTable({qRgb(255, 255, 255), qRgb(0, 0, 0)});
    image.fill(0);
    for (const DrawObject& bar : bars) {
        const int x = snap(bar.box.left() - extent.left());
        const int w = qMax(1, snap(bar.box.width()));
        const int y = dots(bar.box.top() - extent.top());
        const int h = qMax(1, dots(bar.box.top() + bar.box.height() - extent.top()) - y);
        for (int row = y; row < qMin(y + h, size.height()); ++row)
            for (int col = x; col < qMin(x + w, size.width()); ++col)
                image.setPixel(col, row, 1);
    }
    const QRect box = dotBox(extent);
    origin(box.left() + (box.width() - size.width()) / 2, box.top());
    m_out += ZplGraphicField::command(image) + "^FS\n";
}

void ZplLabel::writeFill(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const QRect box = dotBox(object.box);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    origin(box);
    m_out += "^GB" + num(box.width()) + ',' + num(box.height()) + ',' +
             num(qMin(box.width(), box.height())) + "^FS\n";
}

void ZplLabel::writeLine(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const int thickness = qMax(1, dots(object.pen));
    const QRect box = dotBox(object.box);
    // The pen is centred on the line, as the page painter draws it.
    if (box.height() == 0) {
        origin(box.left(), box.top() - thickness / 2);
        m_out += "^GB" + num(qMax(box.width(), thickness)) + ',' + num(thickness) + ',' +
                 num(thickness) + "^FS\n";
    } else if (box.width() == 0) {
        origin(box.left() - thickness / 2, box.top());
        m_out += "^GB" + num(thickness) + ',' + num(qMax(box.height(), thickness)) + ',' +
                 num(thickness) + "^FS\n";
    } else {
        origin(box);
        m_out += "^GD" + num(box.width()) + ',' + num(box.height()) + ',' + num(thickness) +
                 ",B,L^FS\n";
    }
}

void ZplLabel::writeFrame(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const int thickness = qMax(1, dots(object.pen));
    // The printer draws a box's edge inside it; the painter centres the pen on the edge.
    const QRect box = dotBox(object.box).adjusted(-thickness / 2, -thickness / 2,
                                                  thickness - thickness / 2,
                                                  thickness - thickness / 2);
    origin(box);
    m_out += "^GB" + num(qMax(box.width(), thickness)) + ',' +
             num(qMax(box.height(), thickness)) + ',' + num(thickness) + "^FS\n";
}

void ZplLabel::writeShape(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const QRect box = dotBox(object.box);
    if (box.width() <= 0 || box.height() <= 0)
        return;
    const int shortSide = qMin(box.width(), box.height());
    // A shape without a pen is filled: its edge as thick as half its short side.
    const int thickness = object.pen == 0 ? (shortSide + 1) / 2 : qMax(1, dots(object.pen));
    origin(box);
    if (object.shape == DrawObject::ShapeKind::Ellipse) {
        m_out += "^GE" + num(box.width()) + ',' + num(box.height()) + ',' + num(thickness) +
                 "^FS\n";
        return;
    }
    // Corner rounding in eighths of half the short side.
    const int rounding =
        shortSide > 0 ? qBound(0, static_cast<int>(std::lround(dots(object.radius) * 16.0 / shortSide)), 8)
                      : 0;
    m_out += "^GB" + num(box.width()) + ',' + num(box.height()) + ',' +
             num(object.pen == 0 ? shortSide : thickness) + ",B," + num(rounding) + "^FS\n";
}

void ZplLabel::writeCheckMark(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const QRect box = dotBox(object.box);
    const int thickness = qMax(1, dots(object.pen));
    if (object.text == QLatin1String("tick")) {
        // The short stroke down to the bottom third, then the long stroke up to the top right.
        const int midX = box.left() + box.width() / 3;
        origin(box.left(), box.top() + box.height() / 2);
        m_out += "^GD" + num(qMax(1, midX - box.left())) + ',' +
                 num(qMax(1, box.height() - box.height() / 2)) + ',' + num(thickness) +
                 ",B,L^FS\n";
        origin(midX, box.top());
        m_out += "^GD" + num(qMax(1, box.right() - midX)) + ',' + num(qMax(1, box.height())) +
                 ',' + num(thickness) + ",B,R^FS\n";
        return;
    }
    origin(box);
    m_out += "^GD" + num(box.width()) + ',' + num(box.height()) + ',' + num(thickness) +
             ",B,L^FS\n";
    origin(box);
    m_out += "^GD" + num(box.width()) + ',' + num(box.height()) + ',' + num(thickness) +
             ",B,R^FS\n";
}

void ZplLabel::writePicture(const Page& page, const DrawObject& object)
{
    const PagePicture* picture = page.picture(object);
    const QRect box = dotBox(object.box);
    if (!picture || box.width() <= 0 || box.height() <= 0)
        return;
    const auto key = qMakePair(object.picture, box.size());
    auto found = m_pictures.find(key);
    if (found == m_pictures.end()) {
        QImage image(box.size(), QImage::Format_ARGB32);
        image.fill(Qt::white);
        {
            QPainter painter(&image);
            painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
            const QRectF target(QPointF(0, 0), QSizeF(box.size()));
            if (picture->isVector())
                picture->vector->render(&painter, target);
            else
                painter.drawImage(target, picture->image);
        }
        // Dithered, so the greys of a photograph or logo keep their shade in black dots.
        const QImage mono = image.convertToFormat(QImage::Format_Mono, Qt::MonoOnly |
                                                                          Qt::DiffuseDither);
        found = m_pictures.insert(key, ZplGraphicField::command(ZplGraphicField::toDots(mono)));
    }
    origin(box);
    m_out += *found + "^FS\n";
}

} // namespace shelvix::report
