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
    Rtf,
    Lotus,
    Quattro,
    Xlsx,
    Text
};

namespace ExportFormats {

// The format that a file name's extension names (case-insensitive), if any.
std::optional<ExportFormat> fromFileName(const QString& fileName);
// A short name for menus and messages ("PDF", "PNG image", ...).
QString displayName(ExportFormat format);
QString extension(ExportFormat format);
// A file chooser's filter for the format: "PDF document (*.pdf)".
QString fileFilter(ExportFormat format);
// Every extension that names a format, for messages: ".pdf, .png, ... or .txt".
QString extensionList();
bool isImage(ExportFormat format);
// Every format, in menu order.
const QList<ExportFormat>& all();

} // namespace ExportFormats

} // namespace shelvix::report
