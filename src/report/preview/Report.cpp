#include "report/preview/Report.h"

#include "platform/errors/AppError.h"
#include "platform/ui/ModalRunner.h"
#include "report/devices/FileDevices.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "report/job/ReportRender.h"
#include "report/layout/PageBuilder.h"
#include "report/layout/PageCache.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/PrinterDevice.h"

#include <QPrinter>
#include <QPrinterInfo>

namespace shelvix::report {

Report::Report(platform::ModalRunner& modals) : m_modals(modals) {}

Report::~Report() = default;

DBPipeline& Report::pipeline()
{
    return m_pipeline ? *m_pipeline : m_emptyPipeline;
}

void Report::loadFromFile()
{
    // Parsed into a new layout first: a bad file leaves the report as it was.
    ReportLayout loaded = TemplateReader::read(m_templateFileName);
    m_layout = std::move(loaded);
}

void Report::saveToFile() const
{
    TemplateWriter::write(m_layout, m_templateFileName);
}

void Report::print()
{
    const QString device = deviceType();
    if (device.compare(ScreenDevice, Qt::CaseInsensitive) == 0)
        preview();
    else if (device.compare(PrinterDevice, Qt::CaseInsensitive) == 0)
        printWithDialog(false);
    else if (device.compare(FileDevice, Qt::CaseInsensitive) == 0) {
        PrintSettings settings;
        settings.printToFile = true;
        settings.fileName = m_textFileName;
        const std::optional<ExportFormat> format = ExportFormats::fromFileName(m_textFileName);
        if (!format)
            throw platform::AppError(
                QStringLiteral("No export format for the file name %1").arg(m_textFileName));
        settings.fileFormat = *format;
        printWith(settings);
    } else
        throw platform::AppError(QStringLiteral("Unknown device type %1").arg(device));
}

void Report::preview()
{
    PageCache pages(m_layout, pipeline(), cachePages() ? 200 : 1);
    PreviewDialog dialog(pages, m_layout.settings.previewZoom);
    m_previewPages = &pages;
    dialog.onPrint = [this] { printWithDialog(false); };
    dialog.onExport = [this] { printWithDialog(true); };
    if (onPreviewFormCreate)
        onPreviewFormCreate(dialog);
    try {
        m_modals.exec(dialog);
    } catch (...) {
        m_previewPages = nullptr;
        throw;
    }
    m_previewPages = nullptr;
}

bool Report::printWithDialog(bool toFile)
{
    int pageCount = 1;
    {
        PageBuilder counter(m_layout, pipeline());
        pageCount = counter.pageCount();
    }
    if (m_previewPages)
        m_previewPages->pipelineMoved();
    PrintDialog dialog(pageCount, allowPrintToFile() || toFile, m_layout.page.printerName);
    dialog.setModalRunner(m_modals);
    if (toFile)
        dialog.setPrintToFile(ExportFormat::Pdf, QString());
    if (m_modals.exec(dialog) != QDialog::Accepted)
        return false;
    printWith(dialog.settings());
    return true;
}

void Report::printWith(const PrintSettings& settings)
{
    DBPipeline& rows = pipeline();
    struct MovedBack
    {
        PageCache* pages;
        ~MovedBack()
        {
            if (pages)
                pages->pipelineMoved();
        }
    } movedBack{m_previewPages};

    if (settings.printToFile) {
        if (settings.fileName.isEmpty())
            throw platform::AppError(QStringLiteral("No file name given for printing to a file"));
        std::unique_ptr<PageSink> sink =
            FileDevices::create(settings.fileFormat, settings.fileName, m_layout, m_exportOptions);
        ReportRender::run(m_layout, rows, *sink, {}, settings.fromPage, settings.toPage);
        return;
    }
    const QString printerName =
        settings.printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : settings.printerName;
    if (printerName.isEmpty())
        throw platform::AppError(QStringLiteral("No printer is installed"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setPrinterName(printerName);
    printer.setCopyCount(qMax(1, settings.copies));
    printer.setDocName(m_layout.page.jobName);
    report::PrinterDevice device(printer);
    ReportRender::run(m_layout, rows, device, {}, settings.fromPage, settings.toPage);
}

} // namespace shelvix::report
