/*
 * Writes a job's pages as HTML or XHTML documents that place each drawn object absolutely, in
 * millimetres, inside a paper-sized box. begin chooses the mode. With single-file output one
 * QSaveFile gets the header at once, each page's body as it arrives, and the footer in finish,
 * which commits it. Otherwise each addPage writes a whole document for its page, with links to its
 * neighbours. Pictures go to separate files beside the first page, each picture number once
 * through pictureFile's cache, and every file written is recorded so cancel can remove it.
 */
#include "report/devices/HtmlDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/PageFileNames.h"
#include "report/layout/Page.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSaveFile>

namespace shelvix::report {

namespace {

// Escapes the five characters that mean something in markup, so texts, titles, file names and font
// families can sit in element content and in quoted attributes alike: Tom's <b> becomes Tom&#39;s
// &lt;b&gt;.
QString escaped(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (QChar c : text) {
        switch (c.unicode()) {
        case '&':
            out += QLatin1String("&amp;");
            break;
        case '<':
            out += QLatin1String("&lt;");
            break;
        case '>':
            out += QLatin1String("&gt;");
            break;
        case '"':
            out += QLatin1String("&quot;");
            break;
        case '\'':
            out += QLatin1String("&#39;");
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Formats micrometres as a CSS length in millimetres with three decimals, the unit used by every
// position, size and pen width in the page markup.
QString mm(int micrometres)
{
    return QString::number(Units::toMillimetres(micrometres), 'f', 3) + QLatin1String("mm");
}

QString box(const QRect& r)
{
    return QStringLiteral("left:%1;top:%2;width:%3;height:%4")
        .arg(mm(r.left()), mm(r.top()), mm(r.width()), mm(r.height()));
}

// The object's box, and for a turned element's object the turn about the element's centre.
QString place(const DrawObject& object)
{
    QString css = box(object.box);
    if (object.rotation == Rotation::None)
        return css;
    // The pivot is in page coordinates while transform-origin is measured from the box, hence the
    // subtraction of the box's top-left corner.
    return css + QStringLiteral(";transform-origin:%1 %2;transform:rotate(%3deg)")
                     .arg(mm(object.pivot.x() - object.box.left()),
                          mm(object.pivot.y() - object.box.top()))
                     .arg(Rotations::degrees(object.rotation));
}

QString colour(QRgb rgb)
{
    // The HexRgb name has the form #rrggbb, so any alpha in the value is dropped.
    return QColor::fromRgb(rgb).name(QColor::HexRgb);
}

// The picture as a PNG of at most 256 colours: its own colours when it has no more, else a
// dithered palette; transparency is kept in the palette.
QByteArray palettePng(const QImage& image)
{
    // Qt chooses the palette in this conversion. An empty result from a failed save makes
    // pictureFile treat the file as unwritable.
    const QImage indexed = image.convertToFormat(QImage::Format_Indexed8);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    if (!buffer.open(QIODevice::WriteOnly) || !indexed.save(&buffer, "PNG"))
        return {};
    return bytes;
}

} // namespace

HtmlDevice::HtmlDevice(const QString& fileName, bool xhtml, const QString& title,
                       const ExportOptions::Html& options)
    : m_fileName(fileName), m_xhtml(xhtml), m_title(title), m_options(options)
{
}

QString HtmlDevice::linkText(const QString& option)
{
    QString text = option;
    const struct
    {
        const char* entity;
        const char* character;
    } entities[] = {{"&lt", "<"}, {"&gt", ">"}, {"&quot", "\""}, {"&amp", "&"}};
    // For each entity the form with a semicolon is replaced first, so "&lt;" leaves no stray ";".
    // "&amp" comes last, so "&amp;lt" ends as the text "&lt" rather than "<". The default "&lt&lt"
    // becomes "<<".
    for (const auto& e : entities) {
        text.replace(QLatin1String(e.entity) + QLatin1Char(';'), QLatin1String(e.character));
        text.replace(QLatin1String(e.entity), QLatin1String(e.character));
    }
    return text;
}

void HtmlDevice::begin(int pageCount)
{
    // Kept for links, which writes none for a job of one page.
    m_pageCount = pageCount;
    if (m_options.singleFileOutput) {
        // QSaveFile writes to a temporary file, and nothing appears under m_fileName until finish
        // commits. A cancelled or failed job therefore leaves no partial document.
        m_single = std::make_unique<QSaveFile>(m_fileName);
        if (!m_single->open(QIODevice::WriteOnly))
            throw platform::WriteError::unableToWrite(m_fileName);
        m_single->write(header().toUtf8());
    }
}

QString HtmlDevice::header() const
{
    QString h;
    // XHTML gets an XML declaration, the strict XHTML 1.0 doctype and the XHTML namespace; HTML
    // gets the HTML5 doctype. Both declare UTF-8, which matches the toUtf8 encoding every write
    // here uses.
    if (m_xhtml) {
        h += QLatin1String("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                           "<!DOCTYPE html PUBLIC \"-//W3C//DTD XHTML 1.0 Strict//EN\" "
                           "\"http://www.w3.org/TR/xhtml1/DTD/xhtml1-strict.dtd\">\n"
                           "<html xmlns=\"http://www.w3.org/1999/xhtml\" xml:lang=\"en\">\n"
                           "<head>\n<meta http-equiv=\"Content-Type\" "
                           "content=\"text/html; charset=UTF-8\" />\n");
    } else {
        h += QLatin1String(
            "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n");
    }
    h += QLatin1String("<title>") + escaped(m_title) + QLatin1String("</title>\n");
    // The class names are shared with pageBody: page is the paper box, t a text or check mark, f a
    // fill, line, frame, shape or picture, and links the navigation paragraph. page-break-after
    // puts each page on its own printed sheet.
    h += QLatin1String(
        "<style type=\"text/css\">\n"
        "body { margin: 0; background: #808080; }\n"
        "div.page { position: relative; overflow: hidden; background: #ffffff; margin: 0 auto 8px; "
        "page-break-after: always; }\n"
        "div.t { position: absolute; overflow: hidden; white-space: pre; line-height: 1.15; }\n"
        "div.f { position: absolute; }\n"
        "p.links { text-align: center; font-family: sans-serif; }\n"
        "</style>\n</head>\n<body>\n");
    return h;
}

QString HtmlDevice::footer() const
{
    return QStringLiteral("</body>\n</html>\n");
}

QString HtmlDevice::pictureFile(const Page& page, const DrawObject& object)
{
    // An object whose picture the page cannot supply yields no name, and pageBody then leaves it
    // out.
    const PagePicture* picture = page.picture(object);
    if (!picture)
        return {};
    // Pictures are cached by number for the whole job. A picture used on many pages is written
    // once, and every page refers to the same file.
    if (auto known = m_pictureFiles.constFind(object.picture); known != m_pictureFiles.constEnd())
        return *known;
    const QFileInfo page1(m_fileName);
    // pf8bit: a raster picture becomes a palette PNG; a drawing has no pixels to reduce.
    const bool palette =
        m_options.eightBitPictures && !picture->isVector() && !picture->image.isNull();
    const QByteArray bytes = palette ? palettePng(picture->image) : picture->bytes;
    const QString extension =
        palette ? QStringLiteral("png")
                : QString::fromLatin1(picture->format == "jpeg" ? "jpg" : picture->format);
    // Named after the first page's file, with the picture number counted from 1: picture 0 of
    // labels.html becomes labels-picture1.png beside it. The name has no directory, so pages load
    // it through a relative src.
    QString name = QStringLiteral("%1-picture%2.%3")
                       .arg(page1.completeBaseName())
                       .arg(object.picture + 1)
                       .arg(extension);
    const QString path = page1.dir().filePath(name);
    QSaveFile file(path);
    // Empty bytes, as when the palette conversion fails, count as a write error just like a failed
    // open, a short write or a failed commit.
    if (bytes.isEmpty() || !file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() ||
        !file.commit())
        throw platform::WriteError::unableToWrite(path);
    // Recorded so cancel removes the picture together with the pages.
    m_written << path;
    m_pictureFiles.insert(object.picture, name);
    return name;
}

QString HtmlDevice::pageBody(const Page& page)
{
    QString body =
        QStringLiteral("<div class=\"page\" id=\"page%1\" style=\"width:%2;height:%3\">\n")
            .arg(page.number)
            .arg(mm(page.width), mm(page.height));
    // Objects are emitted in the page's drawing order, so in the browser later ones lie over
    // earlier ones as on paper.
    for (const DrawObject& object : page.objects) {
        switch (object.kind) {
        case DrawObject::Kind::Fill:
            body += QStringLiteral("<div class=\"f\" style=\"%1;background:%2\"></div>\n")
                        .arg(place(object), colour(object.colour));
            break;
        case DrawObject::Kind::Frame:
        // A frame's border lies inside its box because of box-sizing. A line with a zero-height
        // box is horizontal and uses its top border; any other line uses its left border. The pen
        // is raised to at least 1, so a zero pen still draws.
        case DrawObject::Kind::Line: {
            const QString border =
                QStringLiteral("%1 solid %2").arg(mm(qMax(1, object.pen)), colour(object.colour));
            const QString style =
                object.kind == DrawObject::Kind::Frame
                    ? QStringLiteral("border:%1;box-sizing:border-box").arg(border)
                    : (object.box.height() == 0 ? QStringLiteral("border-top:%1").arg(border)
                                                : QStringLiteral("border-left:%1").arg(border));
            body += QStringLiteral("<div class=\"f\" style=\"%1;%2\"></div>\n")
                        .arg(place(object), style);
            break;
        }
        case DrawObject::Kind::Text: {
            // An empty text, a page without a style list, or an object with a negative style index
            // is left out.
            if (object.text.isEmpty() || !page.styles || object.style < 0)
                break;
            const TextStyle& style = (*page.styles)[object.style];
            // Indexed by the alignment's value, in the order left, centre, right.
            const char* align[] = {"left", "center", "right"};
            body +=
                QStringLiteral("<div class=\"t\" style=\"%1;font-family:'%2';font-size:%3pt;"
                               "font-weight:%4;font-style:%5;color:%6;text-align:%7\">%8</div>\n")
                    .arg(place(object), escaped(style.settings.family),
                         QString::number(style.settings.pointSize),
                         QLatin1String(style.settings.bold ? "bold" : "normal"),
                         QLatin1String(style.settings.italic ? "italic" : "normal"),
                         colour(style.colour),
                         QLatin1String(align[static_cast<int>(style.alignment)]),
                         escaped(object.text));
            break;
        }
        // Barcodes produce no markup in this output.
        case DrawObject::Kind::Barcode:
            break;
        case DrawObject::Kind::Shape: {
            // An ellipse is a box with a 50% corner radius; other shapes use the object's own
            // radius. A positive pen gives an outline inside the box, and a zero pen a filled
            // shape in the same colour.
            const QString radius = object.shape == DrawObject::ShapeKind::Ellipse
                                       ? QStringLiteral("50%")
                                       : mm(object.radius);
            const QString paint = object.pen > 0
                                      ? QStringLiteral("border:%1 solid %2;"
                                                       "box-sizing:border-box")
                                            .arg(mm(object.pen), colour(object.colour))
                                      : QStringLiteral("background:%1").arg(colour(object.colour));
            body += QStringLiteral("<div class=\"f\" style=\"%1;border-radius:%2;%3\"></div>\n")
                        .arg(place(object), radius, paint);
            break;
        }
        case DrawObject::Kind::Picture: {
            const QString file = pictureFile(page, object);
            // XHTML needs the self-closing " /" on the empty img element. The object's text
            // becomes the alt text.
            if (!file.isEmpty())
                body += QStringLiteral("<img class=\"f\" style=\"%1\" src=\"%2\" alt=\"%3\"%4>\n")
                            .arg(place(object), escaped(file), escaped(object.text),
                                 QLatin1String(m_xhtml ? " /" : ""));
            break;
        }
        case DrawObject::Kind::CheckMark: {
            // The text "tick" draws ✓ and any other text draws ✗. The font size equals the box
            // height, so the mark fills its box.
            const QString mark = object.text == QLatin1String("tick") ? QStringLiteral("\u2713")
                                                                      : QStringLiteral("\u2717");
            body += QStringLiteral("<div class=\"t\" style=\"%1;font-size:%2;line-height:1;"
                                   "text-align:center;color:%3\">%4</div>\n")
                        .arg(place(object), mm(object.box.height()), colour(object.colour), mark);
            break;
        }
        }
    }
    body += QStringLiteral("</div>\n");
    return body;
}

QString HtmlDevice::links(int pageNumber) const
{
    // No paragraph is written when links are off or the job has no more than one page.
    if (!m_options.showLinks || m_pageCount <= 1)
        return {};
    QString p = QStringLiteral("<p class=\"links\">");
    auto target = [&](int number) {
        return escaped(QFileInfo(PageFileNames::forPage(m_fileName, number)).fileName());
    };
    // Page 1 of 3 gets only the forward link, page 2 the back link, a space and the forward link,
    // and page 3 only the back link. Targets are bare file names from PageFileNames, so the links
    // still work when the whole set of files is moved together.
    if (pageNumber > 1)
        p += QStringLiteral("<a href=\"%1\">%2</a>")
                 .arg(target(pageNumber - 1), escaped(linkText(m_options.backLink)));
    if (pageNumber > 1 && pageNumber < m_pageCount)
        p += QLatin1Char(' ');
    if (pageNumber < m_pageCount)
        p += QStringLiteral("<a href=\"%1\">%2</a>")
                 .arg(target(pageNumber + 1), escaped(linkText(m_options.forwardLink)));
    return p + QStringLiteral("</p>\n");
}

void HtmlDevice::addPage(const Page& page)
{
    // In single-file mode only the body is appended: the single header and footer come from begin
    // and finish, and no navigation links are written.
    if (m_single) {
        m_single->write(pageBody(page).toUtf8());
        return;
    }
    // Each page becomes a complete document under its own name from PageFileNames, written at
    // once.
    save(PageFileNames::forPage(m_fileName, page.number),
         header() + pageBody(page) + links(page.number) + footer());
}

void HtmlDevice::finish()
{
    // Per-page files are already complete, so only the single file has work left to do.
    if (!m_single)
        return;
    m_single->write(footer().toUtf8());
    if (!m_single->commit())
        throw platform::WriteError::unableToWrite(m_fileName);
    // Released after the commit, so a later cancel has no open file to discard.
    m_single.reset();
}

void HtmlDevice::save(const QString& fileName, const QString& text)
{
    // Uses the same all-or-nothing write as the pictures: a failed open, short write or failed
    // commit throws and leaves no file under the name.
    QSaveFile file(fileName);
    const QByteArray bytes = text.toUtf8();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw platform::WriteError::unableToWrite(fileName);
    // Recorded only once committed, so cancel removes just the files that exist.
    m_written << fileName;
}

void HtmlDevice::cancel()
{
    m_single.reset(); // never committed: the file is not written
    // Removes the page and picture files already committed. Clearing the cache makes a later run
    // write its pictures again rather than refer to deleted files.
    for (const QString& name : std::as_const(m_written))
        QFile::remove(name);
    m_written.clear();
    m_pictureFiles.clear();
}

} // namespace shelvix::report
