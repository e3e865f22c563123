/*
 * Serialises a ReportLayout as UTF-8 text. The text is a magic and version line, then one "key
 * values" line for each setting, page and column field. Then comes a line for each band, each
 * followed by its elements as indented blocks closed by EndOfElement, and finally EndOfTemplate.
 * Element lines come from the ElementKeys table, so no element key is named here. write() sends
 * toText through QSaveFile.
 */
#include "report/io/TemplateWriter.h"

#include "platform/errors/AppError.h"
#include "report/io/ElementKeys.h"
#include "report/io/TemplateFormat.h"

#include <QSaveFile>
#include <QTextStream>

namespace shelvix::report {

namespace TemplateWriter {

namespace {

using TemplateFormat::onOffWord;

void writeElement(QTextStream& out, const ReportElement& e)
{
    out << "  element " << TemplateFormat::elementWord(e.kind) << ' '
        << TemplateFormat::quote(e.name) << '\n';
    const ElementKindInfo& kind = e.kindInfo();
    QStringList last;
    // Keys are visited in table order. A key is skipped when its appliesTo flag is off for the
    // element's kind, or when its write returns no value.
    for (const ElementKey& key : ElementKeys::all()) {
        if (key.appliesTo && !(kind.*key.appliesTo))
            continue;
        const std::optional<QString> values = key.write(e);
        if (!values)
            continue;
        const QString line = QStringLiteral("    %1 %2\n").arg(QLatin1String(key.name), *values);
        // Deferred lines keep their order and follow every other key. For keys A (last), B, C the
        // output is B, C, A.
        if (key.writtenLast && key.writtenLast(e))
            last << line;
        else
            out << line;
    }
    for (const QString& line : last)
        out << line;
    out << "  " << TemplateFormat::EndOfElement << '\n';
}

} // namespace

QByteArray toText(const ReportLayout& layout)
{
    QByteArray bytes;
    QTextStream out(&bytes);
    out.setEncoding(QStringConverter::Utf8);
    // Magic and Version always form the first line.
    out << TemplateFormat::Magic << ' ' << TemplateFormat::Version << '\n';
    out << "# Shelvix report template. Lengths in micrometres.\n";

    const ReportSettings& s = layout.settings;
    // Text values go through TemplateFormat::quote, while numbers and on/off words are written
    // bare.
    out << "units " << TemplateFormat::quote(s.units) << '\n';
    out << "auto-stop " << onOffWord(s.autoStop) << '\n';
    out << "cache-pages " << onOffWord(s.cachePages) << '\n';
    out << "device-type " << TemplateFormat::quote(s.deviceType) << '\n';
    out << "preview-zoom " << s.previewZoom << '\n';
    out << "outline " << onOffWord(s.outlineEnabled) << '\n';
    out << "outline-visible " << onOffWord(s.outlineVisible) << '\n';
    out << "text-search " << onOffWord(s.textSearch) << '\n';
    out << "allow-print-to-file " << onOffWord(s.allowPrintToFile) << '\n';

    const PageSetup& p = layout.page;
    // One line carries four values: name, size code, width and height.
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
    // The line has one value per position, so an empty list leaves the keyword alone on its line.
    out << "column-positions";
    for (Micrometres position : c.positions)
        out << ' ' << position;
    out << '\n';
    out << "column-width " << c.width << '\n';
    out << "column-traversal "
        << (c.traversal == ColumnTraversal::LeftToRight ? "left-to-right" : "top-to-bottom")
        << '\n';

    // Bands are written in layout order. Each band line carries the height and "fixed" or
    // "stretch", then that band's elements follow.
    for (const ReportBand& band : layout.bands) {
        out << "band " << TemplateFormat::bandWord(band.kind) << ' ' << band.height << ' '
            << (band.fixedHeight ? "fixed" : "stretch") << '\n';
        for (const ReportElement& element : band.elements)
            writeElement(out, element);
    }
    out << TemplateFormat::EndOfTemplate << '\n';
    // QTextStream buffers its output, so without this flush the returned bytes could be
    // incomplete.
    out.flush();
    return bytes;
}

void write(const ReportLayout& layout, const QString& fileName)
{
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(fileName);
    const QByteArray bytes = toText(layout);
    // A short write or a failed commit both throw. An uncommitted QSaveFile discards its temporary
    // file, so the target is left unchanged.
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw platform::WriteError::unableToWrite(fileName);
}

} // namespace TemplateWriter

} // namespace shelvix::report
