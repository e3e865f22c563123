#include "report/devices/ExportFormat.h"

#include <QFileInfo>
#include <QList>
#include <QStringList>

namespace shelvix::report {

namespace ExportFormats {

namespace {

struct Entry
{
    ExportFormat format;
    const char* extension;
    const char* name;
};

constexpr Entry Entries[] = {
    {ExportFormat::Pdf, "pdf", "PDF document"},
    {ExportFormat::Png, "png", "PNG image"},
    {ExportFormat::Jpeg, "jpg", "JPEG image"},
    {ExportFormat::Bmp, "bmp", "BMP image"},
    {ExportFormat::Tiff, "tif", "TIFF image"},
    {ExportFormat::Svg, "svg", "SVG drawing"},
    {ExportFormat::Html, "html", "HTML page"},
    {ExportFormat::Xhtml, "xhtml", "XHTML page"},
    {ExportFormat::Rtf, "rtf", "RTF document"},
    {ExportFormat::Lotus, "wk1", "Lotus 1-2-3 worksheet"},
    {ExportFormat::Quattro, "wq1", "Quattro Pro worksheet"},
    {ExportFormat::Xlsx, "xlsx", "Excel workbook"},
    {ExportFormat::Text, "txt", "Dot-matrix text"},
};

} // namespace

std::optional<ExportFormat> fromFileName(const QString& fileName)
{
    const QString suffix = QFileInfo(fileName).suffix().toLower();
    if (suffix == QLatin1String("jpeg"))
        return ExportFormat::Jpeg;
    if (suffix == QLatin1String("tiff"))
        return ExportFormat::Tiff;
    if (suffix == QLatin1String("htm"))
        return ExportFormat::Html;
    if (suffix == QLatin1String("prn"))
        return ExportFormat::Text;
    for (const Entry& entry : Entries)
        if (suffix == QLatin1String(entry.extension))
            return entry.format;
    return std::nullopt;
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
    for (const Entry& entry : Entries)
        extensions.append(QLatin1Char('.') + QLatin1String(entry.extension));
    const QString last = extensions.takeLast();
    return extensions.join(QLatin1String(", ")) + QLatin1String(" or ") + last;
}

bool isImage(ExportFormat format)
{
    return format == ExportFormat::Png || format == ExportFormat::Jpeg ||
           format == ExportFormat::Bmp || format == ExportFormat::Tiff;
}

const QList<ExportFormat>& all()
{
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
