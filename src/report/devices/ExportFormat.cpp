/*
 * Maps each ExportFormat to its extension, menu name and command-line device name through one
 * table. The table's row order is the enumeration's order, checked at compile time, so each lookup
 * by format is a plain index. Parsing runs the other way: file-name suffixes, with a few extra
 * spellings, and device names are matched against the table. The list functions build messages and
 * the menu order from the same table.
 */
#include "report/devices/ExportFormat.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>
#include <iterator>

namespace shelvix::report {

namespace ExportFormats {

namespace {

struct Entry
{
    ExportFormat format;
    const char* extension;
    const char* name;
    // Set only where two formats share an extension, so each device name stays distinct.
    const char* deviceName; // nullptr: the extension
};

constexpr Entry Entries[] = {
    {ExportFormat::Pdf, "pdf", "PDF document", nullptr},
    {ExportFormat::Png, "png", "PNG image", nullptr},
    {ExportFormat::Jpeg, "jpg", "JPEG image", nullptr},
    {ExportFormat::Bmp, "bmp", "BMP image", nullptr},
    {ExportFormat::Tiff, "tif", "TIFF image", nullptr},
    {ExportFormat::Svg, "svg", "SVG drawing", nullptr},
    {ExportFormat::Html, "html", "HTML page", nullptr},
    {ExportFormat::Xhtml, "xhtml", "XHTML page", nullptr},
    {ExportFormat::Rtf, "rtf", "RTF document", nullptr},
    {ExportFormat::Lotus, "wk1", "Lotus 1-2-3 worksheet", nullptr},
    {ExportFormat::Quattro, "wq1", "Quattro Pro worksheet", nullptr},
    {ExportFormat::Xlsx, "xlsx", "Excel workbook, page grid", "xlsx-grid"},
    {ExportFormat::XlsxRows, "xlsx", "Excel workbook, a label a row", "xlsx-rows"},
    {ExportFormat::Text, "txt", "Dot-matrix text", nullptr},
    {ExportFormat::Zpl, "zpl", "Thermal printer (ZPL)", nullptr},
};

// The table is indexed by the enumeration: one entry for each format, in its order.
static_assert(std::size(Entries) == ExportFormatCount);
// Each row's format must equal its index, or a lookup by format would read another format's row.
constexpr bool inEnumOrder()
{
    for (int i = 0; i < static_cast<int>(std::size(Entries)); ++i)
        if (static_cast<int>(Entries[i].format) != i)
            return false;
    return true;
}
static_assert(inEnumOrder());

QString joinedForMessage(QStringList items)
{
    // Example: {".pdf", ".png", ".txt"} gives ".pdf, .png or .txt".
    const QString last = items.takeLast();
    return items.join(QLatin1String(", ")) + QLatin1String(" or ") + last;
}

} // namespace

std::optional<ExportFormat> fromFileName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    // Spellings that no row holds are mapped first. QFileInfo takes the text after the last dot,
    // so "Labels.JPEG" gives "jpeg" and then Jpeg.
    if (suffix == QLatin1String("jpeg"))
        return ExportFormat::Jpeg;
    if (suffix == QLatin1String("tiff"))
        return ExportFormat::Tiff;
    if (suffix == QLatin1String("htm"))
        return ExportFormat::Html;
    if (suffix == QLatin1String("prn"))
        return ExportFormat::Text;
    // The first match wins, so "xlsx" names Xlsx, the page grid, which comes before XlsxRows.
    for (const Entry& entry : Entries)
        if (suffix == QLatin1String(entry.extension))
            return entry.format;
    return std::nullopt;
}

std::optional<ExportFormat> fromName(const QString& name)
{
    const QString wanted = name.trimmed().toLower();
    // Device names are tried first, so "xlsx-rows" reaches XlsxRows, which no extension can name.
    for (const Entry& entry : Entries)
        if (entry.deviceName && wanted == QLatin1String(entry.deviceName))
            return entry.format;
    // A dot or a slash would let fromFileName read a suffix out of a path, such as "a.pdf" read as
    // pdf, so such names are refused. Otherwise " JPEG " becomes "x.jpeg" and gives Jpeg.
    if (wanted.isEmpty() || wanted.contains(QLatin1Char('.')) || wanted.contains(QLatin1Char('/')))
        return std::nullopt;
    return fromFileName(QStringLiteral("x.") + wanted);
}

QString name(ExportFormat format)
{
    const Entry& entry = Entries[static_cast<int>(format)];
    return QString::fromLatin1(entry.deviceName ? entry.deviceName : entry.extension);
}

QString nameList()
{
    QStringList names;
    for (const Entry& entry : Entries)
        names.append(name(entry.format));
    return joinedForMessage(names);
}

QString displayName(ExportFormat format)
{
    return QString::fromLatin1(Entries[static_cast<int>(format)].name);
}

QString extension(ExportFormat format)
{
    return QString::fromLatin1(Entries[static_cast<int>(format)].extension);
}

QString fileFilter(ExportFormat format)
{
    return QStringLiteral("%1 (*.%2)").arg(displayName(format), extension(format));
}

QString extensionList()
{
    QStringList extensions;
    for (const Entry& entry : Entries) {
        const QString extension = QLatin1Char('.') + QLatin1String(entry.extension);
        // Both Excel forms share .xlsx, so it appears once: fifteen rows give fourteen extensions.
        if (!extensions.contains(extension))
            extensions.append(extension);
    }
    return joinedForMessage(extensions);
}

bool isImage(ExportFormat format)
{
    return format == ExportFormat::Png || format == ExportFormat::Jpeg ||
           format == ExportFormat::Bmp || format == ExportFormat::Tiff;
}

const QList<ExportFormat>& all()
{
    // Built once, on first use, from the table, so the menu order is the table's order.
    static const QList<ExportFormat> formats = [] {
        QList<ExportFormat> list;
        for (const Entry& entry : Entries)
            list.append(entry.format);
        return list;
    }();
    return formats;
}

} // namespace ExportFormats

} // namespace shelvix::report
