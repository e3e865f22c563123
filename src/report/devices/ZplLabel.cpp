#include "report/devices/ZplLabel.h"

#include "report/barcode/Symbology.h"
#include "report/devices/ZplBarcodeCommand.h"
#include "report/devices/ZplFieldData.h"
#include "report/devices/ZplFont.h"
#include "report/devices/ZplGraphicField.h"
#include "report/layout/ObjectRotation.h"
#include "report/model/Micrometres.h"
#include "report/render/PagePainter.h"

#include <QFontMetricsF>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <limits>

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

// The printer draws a QR Code's symbol this many dots below its field origin.
constexpr int QrCodeDrop = 10;

// The printer's field orientation of a turn: normal, rotated (90 degrees clockwise), inverted,
// read from the bottom up (270).
char orientation(Rotation rotation)
{
    switch (rotation) {
    case Rotation::None:
        break;
    case Rotation::Quarter:
        return 'R';
    case Rotation::Half:
        return 'I';
    case Rotation::ThreeQuarters:
        return 'B';
    }
    return 'N';
}

// A point turned clockwise about a pivot, both in dots.
QPointF turnedPoint(QPointF point, Rotation rotation, QPointF pivot)
{
    const QPointF d = point - pivot;
    switch (rotation) {
    case Rotation::None:
        break;
    case Rotation::Quarter:
        return pivot + QPointF(-d.y(), d.x());
    case Rotation::Half:
        return pivot - d;
    case Rotation::ThreeQuarters:
        return pivot + QPointF(d.y(), -d.x());
    }
    return point;
}

} // namespace

ZplLabel::ZplLabel(int dotsPerInch, const ReportBand& band)
    : m_dotsPerInch(dotsPerInch), m_band(band)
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
    m_page = &page;
    m_out.clear();
    const int width = qMax(1, dots(size.width()));
    const int length = qMax(1, dots(size.height()));
    m_size = QSize(width, length);
    // Label home, field orientation and character set are set on every label: a printer keeps
    // them from the label before.
    m_out += "^XA^CI28^FWN^LH0,0^PW" + num(width) + "^LL" + num(length) + '\n';
    DrawObject flat;
    for (size_t i = 0; i < objects.size(); ++i) {
        // Boxes, rules and rounded boxes of a turned element are their turned boxes; texts, codes
        // and drawn objects turn themselves.
        const bool boxLike = objects[i].kind == DrawObject::Kind::Fill ||
                             objects[i].kind == DrawObject::Kind::Line ||
                             objects[i].kind == DrawObject::Kind::Frame ||
                             (objects[i].kind == DrawObject::Kind::Shape &&
                              objects[i].shape == DrawObject::ShapeKind::RoundedRectangle);
        const DrawObject& object = objects[i].rotation != Rotation::None && boxLike
                                       ? (flat = ObjectRotation::flattened(objects[i]))
                                       : objects[i];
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
            if (object.shape == DrawObject::ShapeKind::RoundedRectangle)
                writeRoundedBox(object);
            else
                writeDrawn(page, object);
            break;
        case DrawObject::Kind::Picture:
        case DrawObject::Kind::CheckMark:
            writeDrawn(page, object);
            break;
        }
    }
    if (outline)
        box(QRect(0, 0, width, length), 1, false);
    if (copies > 1)
        m_out += "^PQ" + num(copies) + ",0,1,N";
    m_out += "^XZ\n";
    return m_out;
}

double ZplLabel::ascent(const Page& page, int style)
{
    auto found = m_ascents.find(style);
    if (found == m_ascents.end()) {
        QFont font = (*page.styles)[style].font;
        font.setPixelSize(1000);
        found = m_ascents.insert(style, QFontMetricsF(font).ascent() / 1000.0);
    }
    return *found;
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
    const double em = Units::toDots(Units::fromPoints(style.settings.pointSize), m_dotsPerInch);
    const ZplFont::Fitted font = ZplFont::fit(object.text, em, box.width());
    if (font.text.isEmpty())
        return;
    int x = box.left();
    if (style.alignment == TextAlignment::Right)
        x = box.left() + box.width() - font.advance;
    else if (style.alignment == TextAlignment::Center)
        x = box.left() + (box.width() - font.advance) / 2;
    // On the label's own baseline: the printer's field origin (^FT) is the baseline's start, in
    // the field's orientation, so a turned text starts at its upright start turned.
    const int baseline = box.top() + static_cast<int>(std::lround(ascent(page, object.style) * em));
    QPoint start(x, baseline);
    if (object.rotation != Rotation::None)
        start = turnedPoint(start, object.rotation, pivotDots(object)).toPoint();
    m_out += "^FT" + num(qMax(0, start.x())) + ',' + num(qMax(0, start.y())) + "^A0" +
             orientation(object.rotation) + ',' + num(font.height) + ',' + num(font.width) +
             "^FH^FD" + ZplFieldData::escaped(font.text) + "^FS\n";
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
    std::vector<DrawObject> bars;
    std::vector<DrawObject> digits;
    for (const DrawObject& object : objects.subspan(1, end - 1))
        (object.kind == DrawObject::Kind::Fill ? bars : digits).push_back(object);
    if (bars.empty() || !prints(marker.colour) || marker.element < 0 ||
        marker.element >= m_band.elements.size())
        return end; // a refused code: nothing to print

    const ReportElement& element = m_band.elements[marker.element];
    const Symbology* symbology = Symbology::find(element.barcode.symbology);
    const bool matrix = symbology && symbology->shape == Symbology::Shape::Matrix;
    // The symbol's extent and module as our encoder placed it: a linear code's narrowest bar,
    // a 2-D code's smallest side of a run.
    QRect extent;
    Micrometres module = std::numeric_limits<Micrometres>::max();
    Micrometres barHeight = std::numeric_limits<Micrometres>::max();
    for (const DrawObject& bar : bars) {
        extent = extent.isNull() ? bar.box : extent.united(bar.box);
        module = qMin(module, matrix ? qMin(bar.box.width(), bar.box.height()) : bar.box.width());
        barHeight = qMin(barHeight, bar.box.height());
    }
    module = qMax(1, module);
    const QRect symbol = dotBox(extent);
    const QRect box = dotBox(marker.box);
    const int columns = static_cast<int>(std::lround(static_cast<double>(extent.width()) / module));
    const int rows = static_cast<int>(std::lround(static_cast<double>(extent.height()) / module));
    // The module rounded to whole dots, down where the symbol would not fit its box.
    int moduleDots = qMax(1, dots(module));
    if (columns > 0 && columns * moduleDots > box.width())
        moduleDots = qMax(1, box.width() / columns);
    if (matrix && rows > 0 && rows * moduleDots > box.height())
        moduleDots = qMax(1, qMin(moduleDots, box.height() / rows));

    ZplBarcodeCommand::Request request;
    request.symbology = element.barcode.symbology;
    request.data = marker.text;
    request.module = moduleDots;
    request.barHeight = qMax(1, dots(barHeight));
    request.humanReadable = !digits.empty();
    request.columns = columns;
    // The wide bars of a two-width code as wide as our encoder made them, to a tenth.
    const Micrometres widest =
        std::ranges::max(bars, {}, [](const DrawObject& b) { return b.box.width(); }).box.width();
    request.wideRatio = std::round(10.0 * widest / module) / 10.0;
    // A turned code is its bars turned on whole dots: the printer's own turned codes put their
    // digits elsewhere, and its 2-D codes do not turn. Its digits turn as texts.
    const std::optional<QByteArray> command =
        marker.rotation == Rotation::None ? ZplBarcodeCommand::native(request) : std::nullopt;
    if (!command) {
        writeBarsAsGraphic(bars, module, moduleDots);
        for (const DrawObject& digit : digits)
            writeText(*m_page, digit);
        return end;
    }
    // Where our symbol stands, at whole dots: centred across (and down, for a 2-D code).
    const int left = symbol.center().x() - columns * moduleDots / 2;
    int top = matrix ? box.top() + (box.height() - rows * moduleDots) / 2 : symbol.top();
    if (element.barcode.symbology == QLatin1String("QR Code"))
        top -= QrCodeDrop;
    origin(left, top);
    m_out += *command + '\n';
    return end;
}

void ZplLabel::writeBarsAsGraphic(std::span<const DrawObject> bars, Micrometres module,
                                  int moduleDots)
{
    // The bars on a grid of whole modules of whole dots, as the printer draws its own codes.
    QRect extent;
    for (const DrawObject& bar : bars)
        extent = extent.isNull() ? bar.box : extent.united(bar.box);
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
    QRect placed(box.left() + (box.width() - size.width()) / 2, box.top(), size.width(),
                 size.height());
    const DrawObject& first = bars.front();
    if (first.rotation != Rotation::None) {
        // Whole dots turn into whole dots: the module keeps its width.
        image = ZplGraphicField::toDots(
            image.convertToFormat(QImage::Format_Grayscale8)
                .transformed(QTransform().rotate(Rotations::degrees(first.rotation))));
        const QPointF pivot = pivotDots(first);
        const QPointF a = turnedPoint(placed.topLeft(), first.rotation, pivot);
        const QPointF b =
            turnedPoint(QPointF(placed.left() + placed.width(), placed.top() + placed.height()),
                        first.rotation, pivot);
        placed =
            QRect(static_cast<int>(std::lround(qMin(a.x(), b.x()))),
                  static_cast<int>(std::lround(qMin(a.y(), b.y()))), image.width(), image.height());
    }
    origin(placed);
    m_out += ZplGraphicField::command(image) + "^FS\n";
}

QPointF ZplLabel::pivotDots(const DrawObject& object) const
{
    return QPointF(Units::toDots(object.pivot.x() - m_origin.x(), m_dotsPerInch),
                   Units::toDots(object.pivot.y() - m_origin.y(), m_dotsPerInch));
}

void ZplLabel::box(const QRect& dots, int thickness, bool filled)
{
    const int width = qMax(1, dots.width());
    const int height = qMax(1, dots.height());
    // A box is filled when its edge reaches its middle; an edge of half the short side (rounded
    // up) does that without the printer drawing a square one dot too large.
    const int edge = filled ? (qMin(width, height) + 1) / 2 : qMax(1, thickness);
    origin(dots);
    m_out += "^GB" + num(width) + ',' + num(height) + ',' + num(edge) + "^FS\n";
}

void ZplLabel::writeFill(const DrawObject& object)
{
    const QRect dots = dotBox(object.box);
    if (prints(object.colour) && dots.width() > 0 && dots.height() > 0)
        box(dots, 0, true);
}

void ZplLabel::writeLine(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const int thickness = qMax(1, dots(object.pen));
    const QRect line = dotBox(object.box);
    // The pen is centred on the line, as the page painter draws it.
    if (line.height() == 0)
        box(QRect(line.left(), line.top() - thickness / 2, qMax(line.width(), 1), thickness),
            thickness, true);
    else if (line.width() == 0)
        box(QRect(line.left() - thickness / 2, line.top(), thickness, qMax(line.height(), 1)),
            thickness, true);
    else
        writeDrawn(*m_page, object);
}

void ZplLabel::writeFrame(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const int thickness = qMax(1, dots(object.pen));
    // The printer draws a box's edge inside it; the painter centres the pen on the edge.
    const int half = thickness / 2;
    box(dotBox(object.box).adjusted(-half, -half, thickness - half, thickness - half), thickness,
        false);
}

void ZplLabel::writeRoundedBox(const DrawObject& object)
{
    if (!prints(object.colour))
        return;
    const QRect dots = dotBox(object.box);
    if (dots.width() <= 0 || dots.height() <= 0)
        return;
    const int shortSide = qMin(dots.width(), dots.height());
    // A shape without a pen is filled.
    const int edge = object.pen == 0 ? (shortSide + 1) / 2 : qMax(1, this->dots(object.pen));
    // Corner rounding in eighths of half the short side.
    const int rounding =
        qBound(0, static_cast<int>(std::lround(this->dots(object.radius) * 16.0 / shortSide)), 8);
    origin(dots);
    m_out += "^GB" + num(dots.width()) + ',' + num(dots.height()) + ',' + num(edge) + ",B," +
             num(rounding) + "^FS\n";
}

void ZplLabel::writeDrawn(const Page& page, const DrawObject& object)
{
    if (object.kind != DrawObject::Kind::Picture && !prints(object.colour))
        return;
    // The pen may reach half its width outside the box.
    const int margin = (dots(object.pen) + 1) / 2 + 1;
    const QRect area = dotBox(ObjectRotation::pageBox(object))
                           .adjusted(-margin, -margin, margin, margin)
                           .intersected(QRect(QPoint(0, 0), m_size));
    if (area.width() <= 0 || area.height() <= 0)
        return;
    const bool picture = object.kind == DrawObject::Kind::Picture;
    const auto key = qMakePair(object.picture * 4 + static_cast<int>(object.rotation), area.size());
    if (picture)
        if (auto found = m_pictures.find(key); found != m_pictures.end()) {
            origin(area);
            m_out += *found + "^FS\n";
            return;
        }

    QImage image(area.size(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::white);
    {
        Page single;
        single.width = page.width;
        single.height = page.height;
        single.styles = page.styles;
        single.pictures = page.pictures;
        DrawObject drawn = object;
        drawn.colour = prints(object.colour) ? qRgb(0, 0, 0) : object.colour;
        single.objects.push_back(drawn);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing, false);
        // The object's place on the label, at the printer's dots, from the area's corner.
        painter.translate(-area.left() - Units::toDots(m_origin.x(), m_dotsPerInch),
                          -area.top() - Units::toDots(m_origin.y(), m_dotsPerInch));
        PagePainter::paint(painter, single, m_dotsPerInch);
    }
    // Pictures are dithered, so a logo's greys keep their shade in black dots.
    const QImage dotsImage = picture ? ZplGraphicField::toDots(image.convertToFormat(
                                           QImage::Format_Mono, Qt::MonoOnly | Qt::DiffuseDither))
                                     : ZplGraphicField::toDots(image);
    const QByteArray field = ZplGraphicField::command(dotsImage);
    origin(area);
    m_out += field + "^FS\n";
    if (picture)
        m_pictures.insert(key, field);
}

} // namespace shelvix::report
