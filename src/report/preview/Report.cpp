/*
 * Runs a report on its device. print() picks the screen, the printer or a file by device type. The
 * preview's Print and Export buttons, and a direct print, go through printWithDialog, which turns
 * the print dialog's choice into PrintSettings for printWith. printWith builds either a file sink
 * or a printer device and hands it to runWithProgress, which drives ReportRender and reports a
 * cancel. While the preview is open, m_previewPages and m_previewWindow point at its stack
 * objects. Printing uses them to tell the preview's cache that the pipeline was read and to
 * refresh its pages.
 */
#include "report/preview/Report.h"

#include "platform/errors/AppError.h"
#include "platform/ui/JobProgress.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/StandardErrorBox.h"
#include "platform/ui/UiServices.h"
#include "report/devices/FileDevices.h"
#include "report/io/TemplateReader.h"
#include "report/io/TemplateWriter.h"
#include "report/job/JobCancelled.h"
#include "report/job/ReportRender.h"
#include "report/layout/CalibrationPage.h"
#include "report/layout/PageBuilder.h"
#include "report/layout/PageCache.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/PreviewPreferences.h"
#include "report/preview/PrintDialog.h"
#include "report/printer/PrinterCalibrationFile.h"
#include "report/printer/PrinterDevice.h"

#include <QApplication>
#include <QPrinterInfo>
#include <QTemporaryDir>
#include <exception>
#include <functional>

namespace shelvix::report {

Report::Report(platform::UiServices& ui)
    : m_modals(ui.modals), m_messages(ui.messages), m_applicationTitle(ui.applicationTitle),
      m_previewPreferences(PreviewPreferences::defaultFileName()),
      m_calibrationFile(PrinterCalibrationFile::defaultFileName())
{
}

Report::~Report() = default;

DBPipeline& Report::pipeline()
{
    // With no pipeline set, the report reads from its own empty pipeline and so has no rows.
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
    // The device names are matched without regard to case, so "screen" also opens the preview.
    if (device.compare(ScreenDevice, Qt::CaseInsensitive) == 0)
        preview();
    else if (device.compare(PrinterDevice, Qt::CaseInsensitive) == 0)
        printWithDialog(false);
    else if (device.compare(FileDevice, Qt::CaseInsensitive) == 0) {
        PrintSettings settings;
        settings.printToFile = true;
        settings.fileName = m_textFileName;
        // The format comes only from the file name's extension, and the label options are used as
        // stored because no dialog is shown.
        const std::optional<ExportFormat> format = ExportFormats::fromFileName(m_textFileName);
        if (!format)
            throw platform::AppError(
                QStringLiteral("No export format for the file name %1").arg(m_textFileName));
        settings.fileFormat = *format;
        settings.labels = m_labelOptions;
        printWith(settings);
    } else
        throw platform::AppError(QStringLiteral("Unknown device type %1").arg(device));
}

void Report::preview()
{
    // With caching on, up to 200 pages are kept; otherwise 1.
    PageCache pages(m_layout, pipeline(), cachePages() ? 200 : 1, m_labelOptions);
    PreviewDialog dialog(pages, m_layout.settings.previewZoom);
    if (m_layout.settings.outlineEnabled && m_layout.settings.outlineVisible)
        dialog.showOutline(m_layout.page.jobName);
    const PreviewPreferences remembered = PreviewPreferences::load(m_previewPreferences);
    // A zoom the operator chose before overrides the template's zoom given to the dialog above.
    if (remembered.zoom)
        dialog.setZoom(*remembered.zoom, remembered.percent);
    dialog.onZoomChosen = [this](PreviewDialog::ZoomMode mode, int percent) {
        PreviewPreferences chosen;
        chosen.zoom = mode;
        chosen.percent = percent;
        try {
            chosen.save(m_previewPreferences);
        } catch (const platform::AppError&) {
            // A preference that cannot be kept is no reason to stop the preview.
        }
    };
    m_previewPages = &pages;
    m_previewWindow = &dialog;
    // The preview's Print and Export run inside its event loop, where no exception may pass: a
    // failure closes the preview and leaves from here, as a failure of a direct print does.
    std::exception_ptr failure;
    // Wraps a button handler so that an exception is stored and the preview is rejected. exec then
    // returns, and the stored exception is raised again only after the pointers are cleared.
    const auto guarded = [&dialog, &failure](const std::function<void()>& run) {
        return [&dialog, &failure, run] {
            try {
                run();
            } catch (...) {
                failure = std::current_exception();
                dialog.reject();
            }
        };
    };
    dialog.onPrint = guarded([this] { printWithDialog(false); });
    dialog.onExport = guarded([this] { printWithDialog(true); });
    if (onPreviewFormCreate)
        onPreviewFormCreate(dialog);
    // The pointers are cleared on every path, so nothing refers to the stack-held pages or dialog
    // after this returns.
    try {
        m_modals.exec(dialog);
    } catch (...) {
        m_previewPages = nullptr;
        m_previewWindow = nullptr;
        throw;
    }
    m_previewPages = nullptr;
    m_previewWindow = nullptr;
    if (failure)
        std::rethrow_exception(failure);
}

bool Report::printWithDialog(bool toFile)
{
    // Counting reads the rows when the source cannot count them: the preview reads from the
    // first row again for its next page.
    auto countPages = [this](const LabelPrintOptions& labels) {
        // Counting reads the pipeline's rows, so the preview's cache is told afterwards that the
        // pipeline has moved.
        PageBuilder counter(m_layout, pipeline(), labels);
        const int pages = counter.pageCount();
        if (m_previewPages)
            m_previewPages->pipelineMoved();
        return pages;
    };
    // Counted with the default label options; it is the upper bound for the start label.
    const int labelsPerPage = PageBuilder(m_layout, pipeline()).labelsPerPage();
    PrintDialog dialog(countPages(m_labelOptions), allowPrintToFile() || toFile,
                       m_layout.page.printerName);
    dialog.setModalRunner(m_modals);
    dialog.setLabelOptions(m_labelOptions, labelsPerPage);
    dialog.setPageCounter(countPages);
    dialog.setZplOptions(m_exportOptions.zpl);
    dialog.setCalibrationFile(m_calibrationFile);
    dialog.setCalibrationPagePrinter([this](const QString& printer) {
        // A button's handler: an error is shown and the print dialog stays open.
        try {
            printCalibrationPage(printer);
        } catch (const std::exception& error) {
            platform::UiServices ui{m_messages, m_modals, m_applicationTitle};
            platform::StandardErrorBox::show(ui, QString::fromUtf8(error.what()));
        }
    });
    // Export starts with PDF chosen and no file name.
    if (toFile)
        dialog.setPrintToFile(ExportFormat::Pdf, QString());
    if (m_modals.exec(dialog) != QDialog::Accepted)
        return false;
    const PrintSettings settings = dialog.settings();
    // The preview is refreshed only when the dialog was opened from it and the label options
    // changed.
    if (settings.labels != m_labelOptions && m_previewPages && m_previewWindow) {
        // The preview shows the pages as they are printed now.
        m_previewPages->setLabelOptions(settings.labels);
        m_previewWindow->pagesChanged();
    }
    m_labelOptions = settings.labels;
    printWith(settings);
    return true;
}

void Report::printWith(const PrintSettings& settings)
{
    // The destructor runs on a normal return and on an exception alike, so the preview's cache
    // always learns that rendering moved the pipeline.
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
        ExportOptions options = m_exportOptions;
        options.zpl = settings.zpl;
        // Labels for a thermal printer may go to the printer only, through a file of the job's
        // own that is removed afterwards.
        QTemporaryDir spool;
        QString fileName = settings.fileName;
        // ZPL labels with a port and no file name go to labels.zpl in a temporary folder. The sink
        // is declared after the folder, so it is destroyed first, and then the folder is removed.
        if (fileName.isEmpty() && settings.fileFormat == ExportFormat::Zpl &&
            !options.zpl.port.isEmpty() && spool.isValid())
            fileName = spool.filePath(QStringLiteral("labels.zpl"));
        if (fileName.isEmpty())
            throw platform::AppError(QStringLiteral("No file name given for printing to a file"));
        std::unique_ptr<PageSink> sink =
            FileDevices::create(settings.fileFormat, fileName, m_layout, options, settings.labels);
        runWithProgress(*sink, settings);
        // The thermal options are kept for the next job, including after a cancel, but not when
        // the run throws.
        m_exportOptions.zpl = settings.zpl;
        return;
    }
    const QString printerName =
        settings.printerName.isEmpty() ? QPrinterInfo::defaultPrinterName() : settings.printerName;
    if (printerName.isEmpty())
        throw platform::AppError(QStringLiteral("No printer is installed"));
    // The class is qualified because inside Report the name PrinterDevice means the static
    // device-name string. Each printer gets its own calibration from the file.
    report::PrinterDevice device(printerName, settings.copies, m_layout.page.jobName,
                                 PrinterCalibrationFile(m_calibrationFile).read(printerName));
    runWithProgress(device, settings);
}

void Report::printCalibrationPage(const QString& printerName)
{
    // The calibration page is printed directly, with one copy and no progress window.
    const Page page = CalibrationPage(LabelSheet::of(m_layout)).page();
    report::PrinterDevice device(printerName, 1, QStringLiteral("Calibration page"),
                                 PrinterCalibrationFile(m_calibrationFile).read(printerName));
    device.begin(1);
    device.addPage(page);
    device.finish();
}

bool Report::runWithProgress(PageSink& sink, const PrintSettings& settings)
{
    // The progress window sits over the preview when one is open, and otherwise over the active
    // window.
    QWidget* over = m_previewWindow ? m_previewWindow : QApplication::activeWindow();
    const std::unique_ptr<platform::JobProgress> progress = m_modals.startProgress(
        settings.printToFile ? QStringLiteral("Exporting") : QStringLiteral("Printing"), over);
    try {
        ReportRender::run(
            m_layout, pipeline(), sink,
            [&progress](int done, int total) {
                // Without a progress window the job never stops. Otherwise the value from advance
                // tells the render whether to go on, which is how Cancel reaches it.
                return !progress || progress->advance(done, total);
            },
            settings.fromPage, settings.toPage, settings.labels);
        return true;
    } catch (const JobCancelled& stopped) {
        // For example, "after page 3 of 10". Errors other than a cancel pass on to the caller.
        const QString where =
            QStringLiteral("after page %1 of %2").arg(stopped.pagesDone()).arg(stopped.pageCount());
        const QString text =
            settings.printToFile
                ? QStringLiteral("Exporting was cancelled %1; %2 was not written.")
                      .arg(where, settings.fileName)
                : QStringLiteral("Printing was cancelled %1; nothing was sent to the printer.")
                      .arg(where);
        m_messages.show({platform::MessageService::Icon::Information, m_applicationTitle, text});
        return false;
    }
}

} // namespace shelvix::report
