#pragma once

#include "report/data/DBPipeline.h"
#include "report/devices/ExportOptions.h"
#include "report/model/ReportLayout.h"
#include "report/preview/PrintSettings.h"

#include <QString>
#include <functional>

class QWidget;

namespace shelvix::platform {
class MessageService;
class ModalRunner;
struct UiServices;
} // namespace shelvix::platform

namespace shelvix::report {

class PageCache;
class PageSink;
class PreviewDialog;

// A report that prints: its layout (replaced by loading a template file), its data pipeline, the
// device it runs on and the export options. print() runs it on the device: "Screen" shows the
// modal preview, "Printer" shows the print dialog first (printers, pages, copies, printing to a
// file), "File" writes the text file name in the format its extension names. Modal windows go
// through the modal runner, so tests work them by script.
//
// Printing and exporting show the job's progress (once it runs for half a second) with Cancel,
// and keep the windows drawn meanwhile. Cancel stops at a page boundary: a file is not written, a
// printer job is not sent, and a message says how far the job came.
class Report
{
public:
    static inline const QString ScreenDevice = QStringLiteral("Screen");
    static inline const QString PrinterDevice = QStringLiteral("Printer");
    static inline const QString FileDevice = QStringLiteral("File");

    explicit Report(platform::UiServices& ui);
    ~Report();

    const ReportLayout& layout() const { return m_layout; }
    void setLayout(const ReportLayout& layout) { m_layout = layout; }

    // The pipeline is not owned; without one the report has no rows.
    void setDataPipeline(DBPipeline* pipeline) { m_pipeline = pipeline; }
    DBPipeline* dataPipeline() const { return m_pipeline; }

    QString templateFileName() const { return m_templateFileName; }
    void setTemplateFileName(const QString& fileName) { m_templateFileName = fileName; }
    // Replaces the layout and settings with the template file's; a missing file raises
    // "File not found: " + name and a bad one a TemplateError, and the report stays as it was.
    void loadFromFile();
    // Writes the layout to the template file; raises WriteError on failure.
    void saveToFile() const;

    void setCachePages(bool on) { m_layout.settings.cachePages = on; }
    bool cachePages() const { return m_layout.settings.cachePages; }
    void setDeviceType(const QString& device) { m_layout.settings.deviceType = device; }
    QString deviceType() const { return m_layout.settings.deviceType; }
    void setAllowPrintToFile(bool on) { m_layout.settings.allowPrintToFile = on; }
    bool allowPrintToFile() const { return m_layout.settings.allowPrintToFile; }
    // The output file for the "File" device.
    void setTextFileName(const QString& fileName) { m_textFileName = fileName; }
    QString textFileName() const { return m_textFileName; }

    ExportOptions& exportOptions() { return m_exportOptions; }

    // How the labels fill the sheets (start label, copies of each label, outline): the preview
    // shows them, the print dialog starts from them, and what it chooses is kept for the next
    // job. The "File" device uses them as they are.
    void setLabelOptions(const LabelPrintOptions& options) { m_labelOptions = options; }
    const LabelPrintOptions& labelOptions() const { return m_labelOptions; }

    // Where the preview keeps the zoom the operator last chose (default: preview.ini in the
    // user's configuration folder). The preview opens at it; the template's zoom applies until
    // the operator first chooses one.
    void setPreviewPreferencesFile(const QString& fileName) { m_previewPreferences = fileName; }
    QString previewPreferencesFile() const { return m_previewPreferences; }

    // Where the printers' calibrations are kept (default: printers.ini in the user's configuration
    // folder). A job sent to a printer is moved and scaled by that printer's; files never are.
    void setPrinterCalibrationFile(const QString& fileName) { m_calibrationFile = fileName; }
    QString printerCalibrationFile() const { return m_calibrationFile; }

    // Prints the layout's calibration page (rulers, and crosses at label centres with their
    // positions) on the printer, with its calibration; the print dialog offers it.
    void printCalibrationPage(const QString& printerName);

    // Raised once the preview window exists, before it shows (the label print dialog maximises
    // it here).
    std::function<void(PreviewDialog&)> onPreviewFormCreate;

    // Runs the report on its device. Errors (a printer that fails, a file that cannot be
    // written) are raised as AppError for the caller's error box.
    void print();

    // Prints with the settings of a print dialog (no dialog shown).
    void printWith(const PrintSettings& settings);

private:
    void preview();
    // Shows the print dialog and prints what it says; returns whether anything printed.
    bool printWithDialog(bool toFile);
    DBPipeline& pipeline();

    // Runs the job with its progress window; false when the operator cancelled it.
    bool runWithProgress(PageSink& sink, const PrintSettings& settings);

    platform::ModalRunner& m_modals;
    platform::MessageService& m_messages;
    QString m_applicationTitle;
    PreviewDialog* m_previewWindow = nullptr;
    QString m_previewPreferences;
    QString m_calibrationFile;
    ReportLayout m_layout;
    DBPipeline* m_pipeline = nullptr;
    DBPipeline m_emptyPipeline;
    QString m_templateFileName;
    QString m_textFileName;
    ExportOptions m_exportOptions;
    LabelPrintOptions m_labelOptions;
    PageCache* m_previewPages = nullptr;
};

} // namespace shelvix::report
