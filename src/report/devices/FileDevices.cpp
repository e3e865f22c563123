#include "report/devices/FileDevices.h"

#include "report/devices/HtmlDevice.h"
#include "report/devices/ImageDevice.h"
#include "report/devices/PdfDevice.h"
#include "report/devices/SvgDevice.h"
#include "report/devices/TextDevice.h"
#include "report/devices/XlsxDevice.h"

namespace shelvix::report {

namespace FileDevices {

std::unique_ptr<PageSink> create(ExportFormat format, const QString& fileName,
                                 const ReportLayout& layout, const ExportOptions& options)
{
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
    case ExportFormat::Xlsx:
        return std::make_unique<XlsxDevice>(fileName, layout.band(BandKind::Detail), options.excel);
    case ExportFormat::Text:
        return std::make_unique<TextDevice>(fileName, options.dotMatrix);
    }
    return nullptr;
}

} // namespace FileDevices

} // namespace shelvix::report
