#include "report/io/TemplateWriter.h"

#include "platform/errors/AppError.h"
#include "report/io/TemplateFormat.h"

#include <QLocale>
#include <QSaveFile>
#include <QTextStream>

namespace shelvix::report {

namespace TemplateWriter {

namespace {

QString onOff(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString colour(const ColorRef& c)
{
    if (c.kind == ColorRef::Kind::WindowText)
        return QStringLiteral("window-text");
    if (c.rgb == 0xff000000)
        return QStringLiteral("black");
    if (c.rgb == 0xffffffff)
        return QStringLiteral("white");
    return QColor::fromRgb(c.rgb).name(QColor::HexRgb);
}

QString number(double value)
{
    // The shortest text that reads back as the same double, so a round trip keeps the layout.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

void writeElement(QTextStream& out, const ReportElement& e)
{
    const ElementKindInfo& kind = e.kindInfo();
    out << "  element " << TemplateFormat::elementWord(e.kind) << ' '
        << TemplateFormat::quote(e.name) << '\n';
    if (kind.hasCaption)
        out << "    caption " << TemplateFormat::quote(e.caption) << '\n';
    // A picture keeps both its sources' settings; the reader takes the source from the last
    // one written, so a picture with both writes its field where its source says (below).
    const PictureSettings& p = e.picture;
    const bool pictureFileKept = !p.fileName.isEmpty() || p.embedded;
    const bool pictureFromBoth =
        kind.hasPicture && pictureFileKept && p.source == PictureSource::Field;
    // A picture from a file keeps a field it once had.
    const bool fieldKept =
        kind.hasPicture && p.source == PictureSource::File && !e.fieldName.isEmpty();
    if (fieldKept || (e.usesField() && !pictureFromBoth))
        out << "    field " << TemplateFormat::quote(e.fieldName) << '\n';
    out << "    box " << e.left << ' ' << e.top << ' ' << e.width << ' ' << e.height << '\n';
    out << "    font " << TemplateFormat::quote(e.font.family) << ' ' << number(e.font.pointSize);
    if (e.font.bold)
        out << " bold";
    if (e.font.italic)
        out << " italic";
    if (e.font.underline)
        out << " underline";
    out << '\n';
    out << "    colour " << colour(e.colour) << '\n';
    out << "    alignment " << TemplateFormat::alignmentWord(e.alignment) << '\n';
    if (e.transparent)
        out << "    background transparent\n";
    else
        out << "    background opaque " << colour(e.background) << '\n';
    out << "    auto-size " << onOff(e.autoSize) << '\n';
    out << "    word-wrap " << onOff(e.wordWrap) << '\n';
    if (kind.hasText) {
        out << "    shrink-to-fit " << onOff(e.shrinkToFit) << ' ' << number(e.minFontSize) << '\n';
        out << "    line-spacing " << e.lineSpacing << '\n';
    }
    if (kind.hasPen)
        out << "    pen " << e.penWidth << '\n';
    if (kind.hasShape)
        out << "    shape " << TemplateFormat::shapeWord(e.shape) << ' ' << e.cornerRadius << '\n';
    if (kind.isCheckMark)
        out << "    check-style " << TemplateFormat::checkStyleWord(e.checkStyle) << '\n';
    if (kind.hasPicture) {
        out << "    picture-fit " << TemplateFormat::pictureFitWord(p.fit) << '\n';
        if (p.source == PictureSource::File || pictureFileKept) {
            out << "    picture-file " << TemplateFormat::quote(p.fileName) << '\n';
            if (p.embedded)
                out << "    picture-data " << p.data.toBase64() << '\n';
        }
        if (pictureFromBoth)
            out << "    field " << TemplateFormat::quote(e.fieldName) << '\n';
    }
    if (kind.isBarcode) {
        const BarcodeSettings& b = e.barcode;
        out << "    symbology " << TemplateFormat::quote(b.symbology) << '\n';
        out << "    bar-width " << b.barWidth << '\n';
        out << "    wide-ratio " << b.wideToNarrowRatio << '\n';
        out << "    digits " << onOff(b.humanReadable) << '\n';
        out << "    barcode-auto-size " << onOff(b.autoSize) << '\n';
    }
    out << "  " << TemplateFormat::EndOfElement << '\n';
}

} // namespace

QByteArray toText(const ReportLayout& layout)
{
    QByteArray bytes;
    QTextStream out(&bytes);
    out.setEncoding(QStringConverter::Utf8);
    out << TemplateFormat::Magic << ' ' << TemplateFormat::Version << '\n';
    out << "# Shelvix report template. Lengths in micrometres.\n";

    const ReportSettings& s = layout.settings;
    out << "units " << TemplateFormat::quote(s.units) << '\n';
    out << "auto-stop " << onOff(s.autoStop) << '\n';
    out << "cache-pages " << onOff(s.cachePages) << '\n';
    out << "device-type " << TemplateFormat::quote(s.deviceType) << '\n';
    out << "preview-zoom " << s.previewZoom << '\n';
    out << "outline " << onOff(s.outlineEnabled) << '\n';
    out << "outline-visible " << onOff(s.outlineVisible) << '\n';
    out << "text-search " << onOff(s.textSearch) << '\n';
    out << "allow-print-to-file " << onOff(s.allowPrintToFile) << '\n';

    const PageSetup& p = layout.page;
    out << "paper " << TemplateFormat::quote(p.paperName) << ' ' << p.paperSizeCode << ' '
        << p.paperWidth << ' ' << p.paperHeight << '\n';
    out << "orientation " << (p.orientation == Orientation::Portrait ? "portrait" : "landscape")
        << '\n';
    out << "margins " << p.marginLeft << ' ' << p.marginTop << ' ' << p.marginRight << ' '
        << p.marginBottom << '\n';
    out << "printer " << TemplateFormat::quote(p.printerName) << '\n';
    out << "bin " << TemplateFormat::quote(p.binName) << '\n';
    out << "job-name " << TemplateFormat::quote(p.jobName) << '\n';

    const ColumnSetup& c = layout.columns;
    out << "columns " << c.count << '\n';
    out << "column-positions";
    for (Micrometres position : c.positions)
        out << ' ' << position;
    out << '\n';
    out << "column-width " << c.width << '\n';
    out << "column-traversal "
        << (c.traversal == ColumnTraversal::LeftToRight ? "left-to-right" : "top-to-bottom")
        << '\n';

    for (const ReportBand& band : layout.bands) {
        out << "band " << TemplateFormat::bandWord(band.kind) << ' ' << band.height << ' '
            << (band.fixedHeight ? "fixed" : "stretch") << '\n';
        for (const ReportElement& element : band.elements)
            writeElement(out, element);
    }
    out << TemplateFormat::EndOfTemplate << '\n';
    out.flush();
    return bytes;
}

void write(const ReportLayout& layout, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(fileName);
    const QByteArray bytes = toText(layout);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw platform::WriteError::unableToWrite(fileName);
}

} // namespace TemplateWriter

} // namespace shelvix::report
