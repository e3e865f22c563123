#pragma once

#include <QString>
#include <cstddef>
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
    Xlsx,     // Excel workbook, page grid: texts in the cells where they stand on the page
    XlsxRows, // Excel workbook, a heading row and then one label a row
    Text,
    Zpl // a thermal label printer's own language (ZPL II): one printer label a label
};
// The number of formats: tables indexed by the format check their size against it.
inline constexpr std::size_t ExportFormatCount = static_cast<std::size_t>(ExportFormat::Zpl) + 1;

namespace ExportFormats {

// The format that a file name's extension names (case-insensitive), if any. Where two formats
// share an extension (the two forms of the Excel workbook) the first in menu order is the one
// the extension names.
std::optional<ExportFormat> fromFileName(const QString& fileName);
// The format a device name names (case-insensitive): a format's own name ("xlsx-rows") or an
// extension ("xlsx", "jpeg").
std::optional<ExportFormat> fromName(const QString& name);
// The device's name on the command line: its extension, or for a format that shares its
// extension, a name of its own ("xlsx-grid", "xlsx-rows").
QString name(ExportFormat format);
// Every device name, for messages: "pdf, png, ... or txt".
QString nameList();
// A short name for menus and messages ("PDF document", "PNG image", ...).
QString displayName(ExportFormat format);
QString extension(ExportFormat format);
// A file chooser's filter for the format: "PDF document (*.pdf)".
QString fileFilter(ExportFormat format);
// Every extension that names a format, each once, for messages: ".pdf, .png, ... or .txt".
QString extensionList();
bool isImage(ExportFormat format);
// Every format, in menu order.
const QList<ExportFormat>& all();

} // namespace ExportFormats

} // namespace shelvix::report
