/*
 * Writes a job as one RTF document, with a section per page and every element placed absolutely on
 * its page. Texts become paragraph frames or text boxes; fills, frames, lines and shapes become
 * drawing shapes. Pictures are embedded as PNG or JPEG, and barcodes and check marks are painted
 * into PNG pictures. prepare paints a page's barcodes early on the layout thread and queues them
 * by page number; addPage takes them back or paints them itself. The font and colour tables come
 * from the first page's styles, and the file replaces the target only when finish commits it.
 */
#include "report/devices/RtfDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/RtfText.h"
#include "report/layout/ObjectRotation.h"
#include "report/layout/Page.h"
#include "report/render/PagePainter.h"

#include <QBuffer>
#include <QImage>
#include <QImageWriter>
#include <QPainter>
#include <cmath>

namespace shelvix::report {

namespace {

// There are 1440 twips to the inch: 25400 µm gives 1440, and 1000 µm gives about 57.
int twips(double micrometres)
{
    return static_cast<int>(std::lround(micrometres * 1440.0 / Units::MicrometresPerInch));
}

// Lengths of drawing-object properties are in EMU, 914,400 an inch.
int emu(Micrometres micrometres)
{
    // 914400 / 25400 gives 36 EMU per micrometre, so a 300 µm pen is 10800 EMU.
    return micrometres * 36;
}

// Colours of drawing-object properties are 0x00BBGGRR.
int bgr(QRgb colour)
{
    // Example: Qt's pure red 0xFF0000 becomes 0x0000FF.
    return qRed(colour) | (qGreen(colour) << 8) | (qBlue(colour) << 16);
}

QByteArray property(const char* name, int value)
{
    return QByteArray("{\\sp{\\sn ") + name + "}{\\sv " + QByteArray::number(value) + "}}";
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

QByteArray sectionSize(const Page* page)
{
    // Without a page, the section is A4 portrait (210 × 297 mm) with no margins; a page wider than
    // it is high is marked landscape.
    const int width = twips(page ? page->width : 210000);
    const int height = twips(page ? page->height : 297000);
    QByteArray out = "\\pgwsxn" + number(width) + "\\pghsxn" + number(height) +
                     "\\marglsxn0\\margrsxn0\\margtsxn0\\margbsxn0";
    if (page && page->width > page->height)
        out += "\\lndscpsxn";
    return out;
}

// A painted grey picture as black and white at the middle grey, packed by hand: Qt's own
// conversion dithers and costs several times the painting.
QImage monochrome(const QImage& grey)
{
    // Index 0 is black and 1 is white, packed most significant bit first; a grey byte of 128 or
    // more (top bit set) becomes white, and anything below 128 becomes black.
    QImage mono(grey.size(), QImage::Format_Mono);
    mono.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    mono.setDotsPerMeterX(grey.dotsPerMeterX());
    mono.setDotsPerMeterY(grey.dotsPerMeterY());
    const int width = grey.width();
    for (int y = 0; y < grey.height(); ++y) {
        const uchar* in = grey.constScanLine(y);
        uchar* out = mono.scanLine(y);
        int x = 0;
        // Eight pixels go into each byte: pixel k's top bit moves to bit 7-k.
        for (; x + 8 <= width; x += 8, in += 8)
            *out++ =
                static_cast<uchar>((in[0] & 0x80) | (in[1] & 0x80) >> 1 | (in[2] & 0x80) >> 2 |
                                   (in[3] & 0x80) >> 3 | (in[4] & 0x80) >> 4 | (in[5] & 0x80) >> 5 |
                                   (in[6] & 0x80) >> 6 | (in[7] & 0x80) >> 7);
        // A width that is not a multiple of 8 ends in a partial byte whose unused low bits stay 0.
        if (x < width) {
            uchar last = 0;
            for (int bit = 0; x < width; ++x, ++bit, ++in)
                last |= static_cast<uchar>((*in & 0x80) >> bit);
            *out = last;
        }
    }
    return mono;
}

// The object moved so that area's top-left corner is the origin, for a picture of that area.
DrawObject movedInto(const DrawObject& object, const QRect& area)
{
    // The pivot moves with the box, so a turned object turns about the same point in the picture.
    DrawObject moved = object;
    moved.box.translate(-area.topLeft());
    moved.pivot -= area.topLeft();
    return moved;
}

} // namespace

RtfDevice::RtfDevice(const QString& fileName, const ExportOptions::Rtf& options)
    : m_fileName(fileName), m_options(options), m_file(fileName)
{
}

void RtfDevice::write(const QByteArray& bytes)
{
    // A short write, such as on a full disk, aborts the job.
    if (m_file.write(bytes) != bytes.size())
        throw platform::WriteError::unableToWrite(m_fileName);
}

void RtfDevice::begin(int)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(m_fileName);
}

void RtfDevice::writeHeader(const Page* first)
{
    // A font and a colour for each text style of the job (styles are shared by all its pages).
    QByteArray fonts = "{\\fonttbl";
    // The colour table starts with an empty (automatic) entry, so style i's colour is \cf i+1
    // while its font is \f i.
    QByteArray colours = "{\\colortbl;";
    const std::vector<TextStyle> none;
    const std::vector<TextStyle>& styles = first && first->styles ? *first->styles : none;
    // A job without styles still gets one font, so that \deff0 names a real entry.
    if (styles.empty())
        fonts += "{\\f0\\fswiss Arial;}";
    for (size_t i = 0; i < styles.size(); ++i) {
        fonts += "{\\f" + number(static_cast<int>(i)) + "\\fnil ";
        RtfText::appendEscaped(fonts, styles[i].settings.family);
        fonts += ";}";
        const QRgb c = styles[i].colour;
        colours += "\\red" + number(qRed(c)) + "\\green" + number(qGreen(c)) + "\\blue" +
                   number(qBlue(c)) + ';';
    }
    fonts += '}';
    colours += '}';
    const int width = twips(first ? first->width : 210000);
    const int height = twips(first ? first->height : 297000);
    write("{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1" + fonts + colours + "\n\\paperw" +
          number(width) + "\\paperh" + number(height) +
          "\\margl0\\margr0\\margt0\\margb0\\sectd\\sbkpage" + sectionSize(first) + '\n');
}

void RtfDevice::appendShape(QByteArray& out, const QRect& box, const QByteArray& properties)
{
    // QRect's right() and bottom() are the last unit inside the box, so +1 gives the outer edge.
    // \shpz grows with each shape on the page, stacking later objects above earlier ones.
    out += "{\\shp{\\*\\shpinst\\shpleft" + number(twips(box.left())) + "\\shptop" +
           number(twips(box.top())) + "\\shpright" + number(twips(box.right() + 1)) +
           "\\shpbottom" + number(twips(box.bottom() + 1)) +
           "\\shpbxpage\\shpbxignore\\shpbypage\\shpbyignore\\shpwr3\\shpwrk0\\shpfblwtxt0\\shpz" +
           number(m_z++) + properties + "}}";
}

void RtfDevice::appendText(QByteArray& out, const Page& page, const DrawObject& object)
{
    // A text that is empty, or that names no known style, writes nothing.
    if (object.text.isEmpty() || !page.styles || object.style < 0 ||
        object.style >= static_cast<int>(page.styles->size()))
        return;
    const TextStyle& style = (*page.styles)[object.style];
    QByteArray format = "\\plain";
    switch (style.alignment) {
    case TextAlignment::Left:
        format += "\\ql";
        break;
    case TextAlignment::Center:
        format += "\\qc";
        break;
    case TextAlignment::Right:
        format += "\\qr";
        break;
    }
    // \fs is in half points, with a minimum of 2: 10.5 pt gives 21.
    format += "\\sl0\\sb0\\sa0\\f" + number(object.style) + "\\fs" +
              number(qMax(2, qRound(style.settings.pointSize * 2))) + "\\cf" +
              number(object.style + 1);
    if (style.settings.bold)
        format += "\\b";
    if (style.settings.italic)
        format += "\\i";
    if (style.settings.underline)
        format += "\\ul";
    format += ' ';

    // A turned text is a text box turned about its centre (a paragraph frame cannot turn). The
    // shape's box is the upright box about the turned box's centre; a word processor keeps a
    // shape turned a quarter by the box it covers, the upright box's sides swapped.
    const bool turned = object.rotation != Rotation::None;
    if (m_options.useTextBox || turned) {
        QByteArray properties = property("shapeType", 202) + property("fFilled", 0) +
                                property("fLine", 0) + property("dxTextLeft", 0) +
                                property("dyTextTop", 0) + property("dxTextRight", 0) +
                                property("dyTextBottom", 0) + property("fFitShapeToText", 0) +
                                "{\\shptxt\\pard" + format;
        RtfText::appendEscaped(properties, object.text);
        properties += "\\par}";
        if (!turned) {
            appendShape(out, object.box, properties);
            return;
        }
        // Degrees in 16.16 fixed point: 90° is 5898240.
        properties += property("rotation", Rotations::degrees(object.rotation) * 65536);
        const QRect covered = ObjectRotation::pageBox(object);
        // Example: a 40 × 10 mm text turned 90° covers 10 × 40 mm and is stored with that size;
        // turned 180°, it keeps 40 × 10 mm.
        const QSize stored =
            Rotations::swapsSides(object.rotation) ? covered.size() : object.box.size();
        QRect shape(QPoint(0, 0), stored);
        shape.moveCenter(covered.center());
        appendShape(out, shape, properties);
        return;
    }
    // A paragraph frame at the text's place, of its box's exact size.
    out += "\\pard\\phpg\\pvpg\\posx" + number(twips(object.box.left())) + "\\posy" +
           number(twips(object.box.top())) + "\\absw" + number(twips(object.box.width())) +
           "\\absh-" + number(twips(object.box.height())) + format;
    RtfText::appendEscaped(out, object.text);
    out += "\\par\n";
}

std::vector<RtfDevice::BarcodePicture> RtfDevice::paintedBarcodes(const Page& page)
{
    std::vector<BarcodePicture> pictures;
    for (size_t index = 0; index < page.objects.size(); ++index) {
        const DrawObject& marker = page.objects[index];
        // A barcode marker is followed by its parts, which share its element and record and are
        // not markers themselves; these are gathered into a picture of the covered box.
        if (marker.kind != DrawObject::Kind::Barcode)
            continue;
        BarcodePicture painted;
        painted.box = ObjectRotation::pageBox(marker); // what a turned code covers
        Page picture;
        picture.width = painted.box.width();
        picture.height = painted.box.height();
        picture.styles = page.styles;
        while (index + 1 < page.objects.size()) {
            const DrawObject& next = page.objects[index + 1];
            if (next.element != marker.element || next.record != marker.record ||
                next.kind == DrawObject::Kind::Barcode)
                break;
            picture.objects.push_back(movedInto(next, painted.box));
            ++index;
        }
        // last is the index of the marker's final part; addPage jumps there so the parts are not
        // written again.
        painted.last = index;
        // No symbol, or no room: the box stays empty, as printed.
        if (!picture.objects.empty() && painted.box.width() > 0 && painted.box.height() > 0)
            painted.pict = paintedPict(picture, painted.box, marker.colour);
        // There is one entry for each marker, even an empty one, so addPage can take them by count
        // in page order.
        pictures.push_back(std::move(painted));
    }
    return pictures;
}

void RtfDevice::appendPainted(QByteArray& out, const Page& picture, const QRect& box, QRgb colour)
{
    if (box.width() <= 0 || box.height() <= 0)
        return;
    appendPictureShape(out, box, paintedPict(picture, box, colour));
}

QByteArray RtfDevice::paintedPict(const Page& picture, const QRect& box, QRgb colour)
{
    const QSize size(qMax(1, qCeil(Units::toDots(box.width(), PictureDpi))),
                     qMax(1, qCeil(Units::toDots(box.height(), PictureDpi))));
    QImage image(size, QImage::Format_Grayscale8);
    // Greyscale, later packed to one bit, is used only when the colour is dark and the page has no
    // picture store; otherwise the picture is full colour.
    const bool black = qGray(colour) < 128 && picture.pictures == nullptr;
    if (!black)
        image = QImage(size, QImage::Format_RGB32);
    // The digits' fonts are sized for the picture's resolution.
    const int dotsPerMetre = qRound(PictureDpi / 0.0254);
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // Filled white so that the unpainted background is white rather than undefined.
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        PagePainter::paint(painter, picture, PictureDpi);
    }
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImageWriter writer(&buffer, "png");
        writer.setQuality(80); // zlib's fastest level: bars compress well at any
        writer.write(black ? monochrome(image) : image);
    }
    // \picw and \pich give the size in pixels, \picwgoal and \pichgoal the drawn size in twips;
    // the PNG follows as hex.
    return "{\\pict\\pngblip\\picw" + number(size.width()) + "\\pich" + number(size.height()) +
           "\\picwgoal" + number(twips(box.width())) + "\\pichgoal" + number(twips(box.height())) +
           '\n' + png.toHex() + '}';
}

void RtfDevice::appendPictureShape(QByteArray& out, const QRect& box, const QByteArray& pict)
{
    // Shape type 75 is a picture frame; its pib property carries the picture, and it has no
    // outline.
    appendShape(out, box,
                property("shapeType", 75) + property("fLine", 0) + "{\\sp{\\sn pib}{\\sv " + pict +
                    "}}");
}

void RtfDevice::appendPicture(QByteArray& out, const Page& page, const DrawObject& object)
{
    // A picture missing from the store, or one with an empty box, writes nothing.
    const PagePicture* picture = page.picture(object);
    if (!picture || object.box.width() <= 0 || object.box.height() <= 0)
        return;
    const QRect area = ObjectRotation::pageBox(object);
    const bool turned = object.rotation != Rotation::None;
    // Each picture is encoded once per size and turn: every label reuses the group.
    const QString key = QStringLiteral("%1:%2x%3:%4")
                            .arg(object.picture)
                            .arg(object.box.width())
                            .arg(object.box.height())
                            .arg(Rotations::degrees(object.rotation));
    // The cache lasts for the whole job, so later pages reuse the encoded group.
    auto known = m_pictures.constFind(key);
    if (known == m_pictures.constEnd()) {
        QByteArray pict;
        // The file itself when upright; a turned picture is painted turned.
        if (!turned && !picture->isVector() &&
            (picture->format == "png" || picture->format == "jpeg")) {
            // The file itself: a word processor shows it as printed.
            pict = QByteArray("{\\pict") + (picture->format == "png" ? "\\pngblip" : "\\jpegblip") +
                   "\\picw" + number(picture->image.width()) + "\\pich" +
                   number(picture->image.height()) + "\\picwgoal" +
                   number(twips(object.box.width())) + "\\pichgoal" +
                   number(twips(object.box.height())) + '\n' + picture->bytes.toHex() + '}';
        } else {
            // Everything else (turned, vector, or other formats) is painted into a picture of the
            // covered area.
            Page painted;
            painted.width = area.width();
            painted.height = area.height();
            painted.pictures = page.pictures;
            painted.objects.push_back(movedInto(object, area));
            pict = paintedPict(painted, area, object.colour);
        }
        known = m_pictures.insert(key, pict);
    }
    appendPictureShape(out, area, *known);
}

void RtfDevice::prepare(Page& page)
{
    // Painting happens outside the lock; only the queue is shared with addPage, which may run on
    // another thread.
    std::vector<BarcodePicture> barcodes = paintedBarcodes(page);
    const std::lock_guard lock(m_preparedMutex);
    m_prepared.push_back({page.number, std::move(barcodes)});
}

std::vector<RtfDevice::BarcodePicture> RtfDevice::takeBarcodes(const Page& page)
{
    {
        const std::lock_guard lock(m_preparedMutex);
        // Only the oldest queued page is taken, and only when its number matches; otherwise the
        // page is painted here, as an unprepared one.
        if (!m_prepared.empty() && m_prepared.front().first == page.number) {
            std::vector<BarcodePicture> barcodes = std::move(m_prepared.front().second);
            m_prepared.pop_front();
            return barcodes;
        }
    }
    return paintedBarcodes(page);
}

void RtfDevice::addPage(const Page& page)
{
    // The first page writes the header, which opens the first section; each later page starts a
    // new section with its own size.
    if (m_pages == 0)
        writeHeader(&page);
    else
        write("\\sect\\sectd\\sbkpage" + sectionSize(&page) + '\n');
    ++m_pages;
    // The stacking order restarts on each page.
    m_z = 0;

    // Every drawing object anchors to the page's one paragraph; frames of texts without text
    // boxes are paragraphs of their own.
    QByteArray shapes;
    QByteArray frames;
    DrawObject flat;
    const std::vector<BarcodePicture> barcodes = takeBarcodes(page);
    size_t nextBarcode = 0;
    for (size_t i = 0; i < page.objects.size(); ++i) {
        // Rectangles, lines and the symmetric shapes of a turned element are their turned boxes.
        const DrawObject& object = page.objects[i].rotation == Rotation::None
                                       ? page.objects[i]
                                       : (flat = ObjectRotation::flattened(page.objects[i]));
        // Texts, pictures and check marks use this upright object and handle their turn
        // themselves; flat is reused for each turned object.
        const DrawObject& upright = page.objects[i];
        switch (object.kind) {
        case DrawObject::Kind::Text:
            appendText(m_options.useTextBox || upright.rotation != Rotation::None ? shapes : frames,
                       page, upright);
            break;
        case DrawObject::Kind::Barcode: {
            const BarcodePicture& code = barcodes[nextBarcode++];
            if (!code.pict.isEmpty())
                appendPictureShape(shapes, code.box, code.pict);
            // Skips the barcode's parts, which are already in its picture.
            i = code.last;
            break;
        }
        case DrawObject::Kind::Fill:
            appendShape(shapes, object.box,
                        property("shapeType", 1) + property("fFilled", 1) +
                            property("fillColor", bgr(object.colour)) + property("fLine", 0));
            break;
        case DrawObject::Kind::Frame:
        case DrawObject::Kind::Line:
            // Shape type 1 is a rectangle and 20 a line; the line width is at least 3175 EMU, a
            // quarter point.
            appendShape(shapes, object.box,
                        property("shapeType", object.kind == DrawObject::Kind::Frame ? 1 : 20) +
                            property("fFilled", 0) + property("lineColor", bgr(object.colour)) +
                            property("lineWidth", qMax(3175, emu(object.pen))));
            break;
        case DrawObject::Kind::Shape: {
            // Word processors' shape types: 2 a rounded rectangle, 3 an ellipse.
            const bool ellipse = object.shape == DrawObject::ShapeKind::Ellipse;
            QByteArray properties = property("shapeType", ellipse ? 3 : 2);
            if (!ellipse) {
                // The corner's size as a share of the shorter side, in 1/21600.
                const int side = qMax(1, qMin(object.box.width(), object.box.height()));
                properties += property(
                    "adjustValue",
                    static_cast<int>(qMin<qint64>(10800, qint64(object.radius) * 21600 / side)));
            }
            // A shape with a pen is drawn as an outline, and one without a pen as a solid fill.
            if (object.pen > 0)
                properties += property("fFilled", 0) + property("lineColor", bgr(object.colour)) +
                              property("lineWidth", qMax(3175, emu(object.pen)));
            else
                properties += property("fFilled", 1) + property("fillColor", bgr(object.colour)) +
                              property("fLine", 0);
            appendShape(shapes, object.box, properties);
            break;
        }
        case DrawObject::Kind::Picture:
            appendPicture(shapes, page, upright);
            break;
        case DrawObject::Kind::CheckMark: {
            // Painted turned: a tick is not the same turned.
            const QRect area = ObjectRotation::pageBox(upright);
            Page mark;
            mark.width = area.width();
            mark.height = area.height();
            mark.objects.push_back(movedInto(upright, area));
            appendPainted(shapes, mark, area, upright.colour);
            break;
        }
        }
        // Above 1 MiB, the shapes gathered so far are written as their own anchoring paragraph,
        // which keeps the buffer bounded on crowded pages.
        if (shapes.size() > 1 << 20) {
            write("\\pard\\plain\\fs2 " + shapes + "\\par\n");
            shapes.clear();
        }
    }
    // The frames go first, then the 1-point paragraph that anchors the remaining shapes.
    write(frames + "\\pard\\plain\\fs2 " + shapes + "\\par\n");
}

void RtfDevice::finish()
{
    // A job with no pages still writes a header (A4, default font) and an empty paragraph, so the
    // document is complete.
    if (m_pages == 0) {
        writeHeader(nullptr);
        write("\\pard\\plain\\par\n");
    }
    write("}\n");
    // Only commit replaces the target file.
    if (!m_file.commit())
        throw platform::WriteError::unableToWrite(m_fileName);
}

} // namespace shelvix::report
