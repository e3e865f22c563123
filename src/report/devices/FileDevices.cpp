/*
 * Builds the export device for a chosen format. One switch maps each ExportFormat to the PageSink
 * that writes it, and hands each device only the part of ExportOptions it reads, plus what it
 * needs from the layout. The page's job name is passed as the title to the devices that take one.
 */
#include "report/devices/FileDevices.h"

#include "report/devices/HtmlDevice.h"
#include "report/devices/ImageDevice.h"
#include "report/devices/PdfDevice.h"
#include "report/devices/RtfDevice.h"
#include "report/devices/SvgDevice.h"
#include "report/devices/TextDevice.h"
#include "report/devices/WorksheetDevice.h"
#include "report/devices/XlsxDevice.h"
#include "report/devices/XlsxGridDevice.h"
#include "report/devices/ZplDevice.h"

namespace shelvix::report {

namespace FileDevices {

std::unique_ptr<PageSink> create(ExportFormat format, const QString& fileName,
                                 const ReportLayout& layout, const ExportOptions& options,
                                 const LabelPrintOptions& labels)
{
    // Taken once from the layout's page settings and passed to the PDF, SVG, HTML, XHTML, text and
    // ZPL devices; the image, RTF and worksheet devices do not receive it.
    const QString title = layout.page.jobName;
    switch (format) {
    case ExportFormat::Pdf:
        return std::make_unique<PdfDevice>(fileName, title, options.pdf);
    case ExportFormat::Png:
    case ExportFormat::Jpeg:
    case ExportFormat::Bmp:
    case ExportFormat::Tiff:
        return std::make_unique<ImageDevice>(fileName, format, options.graphic);
    case ExportFormat::Svg:
        return std::make_unique<SvgDevice>(fileName, title);
    case ExportFormat::Html:
        return std::make_unique<HtmlDevice>(fileName, false, title, options.html);
    case ExportFormat::Xhtml:
        return std::make_unique<HtmlDevice>(fileName, true, title, options.xhtml);
    case ExportFormat::Rtf:
        return std::make_unique<RtfDevice>(fileName, options.rtf);
    // Lotus and Quattro Pro share one device told apart by flavour, each with its own option set.
    // Like the Excel page grid, they get the page width to size their column grid.
    case ExportFormat::Lotus:
        return std::make_unique<WorksheetDevice>(fileName, WorksheetDevice::Flavour::Lotus,
                                                 layout.page.pageWidth(), options.lotus);
    case ExportFormat::Quattro:
        return std::make_unique<WorksheetDevice>(fileName, WorksheetDevice::Flavour::Quattro,
                                                 layout.page.pageWidth(), options.quattro);
    case ExportFormat::Xlsx:
        return std::make_unique<XlsxGridDevice>(fileName, layout.page.pageWidth(), options.excel);
    // The row form of the workbook gets the detail band in place of the page width.
    case ExportFormat::XlsxRows:
        return std::make_unique<XlsxDevice>(fileName, layout.band(BandKind::Detail), options.excel);
    case ExportFormat::Text:
        return std::make_unique<TextDevice>(fileName, options.dotMatrix, title);
    case ExportFormat::Zpl:
        return std::make_unique<ZplDevice>(fileName, layout, options.zpl, labels, title);
    }
    // Reached only for a format value the switch does not list; the caller then gets no device
    // rather than an exception.
    return nullptr;
}

} // namespace FileDevices

} // namespace shelvix::report
