#pragma once

#include <QString>
#include <optional>

namespace shelvix::report {

// The file formats the engine exports to.
enum class ExportFormat
{
    Pdf,
    Png,
    Jpeg,
    Bmp,
    Tiff,
    Svg,
    Html,
    Xhtml,
    Xlsx,
    Text
};

namespace ExportFormats {

// The format that a file name's extension names (case-insensitive), if any.
std::optional<ExportFormat> fromFileName(const QString& fileName);
// A short name for menus and messages ("PDF", "PNG image", ...).
QString displayName(ExportFormat format);
QString extension(ExportFormat format);
bool isImage(ExportFormat format);
// Every format, in menu order.
const QList<ExportFormat>& all();

} // namespace ExportFormats

} // namespace shelvix::report
