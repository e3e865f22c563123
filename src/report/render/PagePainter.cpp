#include "report/render/PagePainter.h"

#include "report/layout/ObjectRotation.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <cmath>
#include <vector>

namespace shelvix::report {

namespace PagePainter {

namespace {

struct DeviceStyle
{
    QFont font;
    QFontMetricsF metrics;
    double height;
    double ascent;
    std::optional<QRawFont> primary; // the font's own glyphs, for texts shaped ahead
};

QRectF scaled(const QRect& box, double scale)
{
    return QRectF(box.left() * scale, box.top() * scale, box.width() * scale, box.height() * scale);
}

// A box with its edges on the device's whole dots: a PDF's dots are 1/1200 inch, so no edge
// moves by more than 0.011 mm, and a page of bars and modules is written (and compressed) as
// short whole numbers.
QRectF onWholeDots(const QRect& box, double scale)
{
    const double left = std::round(box.left() * scale);
    const double top = std::round(box.top() * scale);
    return QRectF(left, top, std::round((box.left() + box.width()) * scale) - left,
                  std::round((box.top() + box.height()) * scale) - top);
}

void paintShape(QPainter& painter, const DrawObject& object, double scale)
{
    const QRectF box = scaled(object.box, scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    if (object.pen > 0) {
        QPen pen(QColor::fromRgb(object.colour));
        pen.setWidthF(qMax(1.0, object.pen * scale));
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
    } else {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(object.colour));
    }
    if (object.shape == DrawObject::ShapeKind::Ellipse)
        painter.drawEllipse(box);
    else
        painter.drawRoundedRect(box, object.radius * scale, object.radius * scale);
    painter.restore();
}

void paintCheckMark(QPainter& painter, const DrawObject& object, double scale)
{
    const QRectF box = scaled(object.box, scale);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, true);
    QPen pen(QColor::fromRgb(object.colour));
    pen.setWidthF(qMax(1.0, object.pen * scale));
    pen.setCapStyle(Qt::RoundCap);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    auto at = [&](double x, double y) {
        return QPointF(box.left() + x * box.width(), box.top() + y * box.height());
    };
    QPainterPath path;
    if (object.text == QLatin1String("tick")) {
        path.moveTo(at(0.0, 0.55));
        path.lineTo(at(0.38, 0.9));
        path.lineTo(at(1.0, 0.1));
    } else {
        path.moveTo(at(0, 0));
        path.lineTo(at(1, 1));
        path.moveTo(at(0, 1));
        path.lineTo(at(1, 0));
    }
    painter.drawPath(path);
    painter.restore();
}

void paintPicture(QPainter& painter, const Page& page, const DrawObject& object, double scale,
                  const RasterPicture& raster)
{
    const PagePicture* picture = page.picture(object);
    if (!picture)
        return;
    const QRectF box = scaled(object.box, scale);
    if (picture->isVector()) {
        // Drawn as the drawing's own paths: vector in PDF and SVG, sharp at any resolution.
        picture->vector->render(painter, box);
        return;
    }
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);
    // The same image object on every label: PDF output embeds it once.
    if (raster)
        painter.drawImage(box, raster(*picture, object.box));
    else
        painter.drawImage(box, picture->image);
    painter.restore();
}

} // namespace

void paint(QPainter& painter, const Page& page)
{
    const QPaintDevice* device = painter.device();
    paint(painter, page, device ? device->logicalDpiY() : 96.0);
}

void paint(QPainter& painter, const Page& page, double dpi)
{
    paint(painter, page, dpi, RasterPicture());
}

void paint(QPainter& painter, const Page& page, double dpi, const RasterPicture& raster)
{
    const double scale = dpi / Units::MicrometresPerInch;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setRenderHint(QPainter::TextAntialiasing, true);

    // Fonts resolved for this device, made when a style is first drawn.
    std::vector<std::optional<DeviceStyle>> fonts(page.styles ? page.styles->size() : 0);
    int currentStyle = -1;
    QPaintDevice* device = painter.device();

    // Vector devices (PDF, and the printer through its PDF engine) take runs of fills at once;
    // raster devices keep fillRect, whose pixel rounding the image exports rely on.
    const bool batchFills =
        painter.paintEngine() && painter.paintEngine()->type() == QPaintEngine::Pdf;
    // A PDF draws the texts shaped ahead for its resolution from their glyphs; raster devices
    // keep drawText, whose glyph placement the image exports rely on.
    const PageTexts* shapedTexts = batchFills && page.shapedTexts && page.shapedTexts->dpi == dpi &&
                                           page.shapedTexts->byObject.size() == page.objects.size()
                                       ? page.shapedTexts.get()
                                       : nullptr;
    QList<QRectF> fills;
    QRgb fillColour = 0;
    auto flushFills = [&] {
        if (fills.isEmpty())
            return;
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor::fromRgb(fillColour));
        painter.drawRects(fills.constData(), static_cast<int>(fills.size()));
        fills.clear();
        currentStyle = -1; // the text pen is set again before the next text
    };

    // A turned element's objects are drawn upright through a turn about its centre; the
    // painter's own transform (a device's offset or scale) stays beneath it.
    const QTransform base = painter.worldTransform();
    Rotation rotation = Rotation::None;
    QPoint pivot;

    for (size_t index = 0; index < page.objects.size(); ++index) {
        const DrawObject& object = page.objects[index];
        if (object.kind != DrawObject::Kind::Fill)
            flushFills();
        if (object.rotation != rotation || (rotation != Rotation::None && object.pivot != pivot)) {
            flushFills();
            rotation = object.rotation;
            pivot = object.pivot;
            painter.setWorldTransform(ObjectRotation::transform(object, scale) * base);
        }
        switch (object.kind) {
        case DrawObject::Kind::Fill:
            if (batchFills) {
                // Bars and 2-D modules come in runs of one colour: one colour change and one
                // fill for the run keep a PDF's page stream small (fillRect would set and reset
                // the pen and brush around every rectangle).
                if (!fills.isEmpty() && fillColour != object.colour)
                    flushFills();
                fillColour = object.colour;
                fills.append(onWholeDots(object.box, scale));
                continue;
            }
            painter.fillRect(scaled(object.box, scale), QColor::fromRgb(object.colour));
            break;
        case DrawObject::Kind::Frame:
        case DrawObject::Kind::Line: {
            QPen pen(QColor::fromRgb(object.colour));
            pen.setWidthF(qMax(1.0, object.pen * scale));
            painter.setPen(pen);
            painter.setBrush(Qt::NoBrush);
            const QRectF box = scaled(object.box, scale);
            if (object.kind == DrawObject::Kind::Frame)
                painter.drawRect(box);
            else
                painter.drawLine(box.topLeft(), box.bottomRight());
            currentStyle = -1;
            break;
        }
        case DrawObject::Kind::Text: {
            if (object.text.isEmpty() || object.style < 0 ||
                object.style >= static_cast<int>(fonts.size()))
                break;
            std::optional<DeviceStyle>& style = fonts[object.style];
            const TextStyle& textStyle = (*page.styles)[object.style];
            if (!style) {
                QFont font(textStyle.font, device);
                QFontMetricsF metrics(font, device);
                style = DeviceStyle{font, metrics, metrics.ascent() + metrics.descent(),
                                    metrics.ascent(), std::nullopt};
            }
            if (currentStyle != object.style) {
                painter.setFont(style->font);
                painter.setPen(QColor::fromRgb(textStyle.colour));
                currentStyle = object.style;
            }
            const ShapedText* shaped = shapedTexts ? shapedTexts->byObject[index].get() : nullptr;
            auto advance = [&] {
                return shaped ? shaped->advance : style->metrics.horizontalAdvance(object.text);
            };
            const QRectF box = scaled(object.box, scale);
            double x = box.left();
            if (textStyle.alignment != TextAlignment::Left) {
                const double width = advance();
                x = textStyle.alignment == TextAlignment::Right
                        ? box.right() - width
                        : box.left() + (box.width() - width) / 2;
            }
            // Clip only where the text can reach outside its box; clipping costs in PDF.
            bool clip = style->height > box.height() + 0.5 || x < box.left() - 0.5;
            if (!clip && textStyle.alignment == TextAlignment::Left)
                clip = object.text.size() * style->metrics.maxWidth() > box.width() &&
                       advance() > box.width() + 0.5;
            if (clip) {
                painter.save();
                painter.setClipRect(box, Qt::IntersectClip);
            }
            const double baseline = box.top() + style->ascent;
            if (shaped) {
                if (!style->primary)
                    style->primary = QRawFont::fromFont(style->font);
                QGlyphRun run;
                run.setRawFont(*style->primary);
                run.setGlyphIndexes(shaped->glyphs);
                run.setPositions(shaped->positions);
                run.setUnderline(style->font.underline());
                run.setStrikeOut(style->font.strikeOut());
                run.setOverline(style->font.overline());
                painter.drawGlyphRun(QPointF(x, baseline - shaped->ascent), run);
            } else {
                painter.drawText(QPointF(x, baseline), object.text);
            }
            if (clip)
                painter.restore();
            break;
        }
        case DrawObject::Kind::Barcode:
            break; // the bars and digits follow as their own objects
        case DrawObject::Kind::Shape:
            paintShape(painter, object, scale);
            currentStyle = -1;
            break;
        case DrawObject::Kind::CheckMark:
            paintCheckMark(painter, object, scale);
            currentStyle = -1;
            break;
        case DrawObject::Kind::Picture:
            paintPicture(painter, page, object, scale, raster);
            currentStyle = -1;
            break;
        }
    }
    flushFills();
    painter.setWorldTransform(base);
    painter.restore();
}

} // namespace PagePainter

} // namespace shelvix::report
