#include "FileDevices.h"

#include "HtmlDevice.h"
#include "ImageDevice.h"
#include "PdfDevice.h"
#include "SvgDevice.h"
#include "TextDevice.h"
#include "XlsxDevice.h"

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
