#pragma once

#include "platform/ui/WidgetModalRunner.h"
#include "report/preview/PrintSettings.h"

#include <QDialog>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

namespace shelvix::report {

class ZplOptionsBox;

// The engine's print dialog, shown before anything prints: the system's printers, the pages,
// the copies, and printing to a file in each export format, offered by name and extension. Browse
// opens a file chooser filtered to the chosen format (through the modal runner, so tests answer
// it); choosing or typing a file whose extension names a format chooses that format, unless the
// chosen format writes that extension too (the Excel page grid and one label a row). The label
// options (start label, copies of each label, outline) shape the pages, so the page range follows
// the page count they give. Beside the printer, Adjust opens the chosen printer's calibration
// (offset and scale, through the modal runner) and Calibration page prints the page to measure it
// by.
class PrintDialog : public QDialog
{
    Q_OBJECT

public:
    PrintDialog(int pageCount, bool allowPrintToFile, const QString& defaultPrinter,
                QWidget* parent = nullptr);

    PrintSettings settings() const;

    // For tests and callers that preset the choice.
    void setPrintToFile(ExportFormat format, const QString& fileName);
    void setPageRange(int from, int to);
    void setCopies(int copies);
    // The thermal printer's resolution and port.
    void setZplOptions(const ExportOptions::Zpl& options);
    // The label options shown; the start label goes up to labelsPerPage.
    void setLabelOptions(const LabelPrintOptions& options, int labelsPerPage);
    // Counts the pages of the job for label options; without it the count stays as constructed.
    void setPageCounter(std::function<int(const LabelPrintOptions&)> counter);
    // The runner of the file chooser; without one it is shown for real.
    void setModalRunner(platform::ModalRunner& modals) { m_modals = &modals; }
    // Where the printers' calibrations are kept (default: printers.ini of the user's
    // configuration folder).
    void setCalibrationFile(const QString& fileName) { m_calibrationFile = fileName; }
    // Prints the calibration page on the printer named; without it the button is hidden.
    void setCalibrationPagePrinter(std::function<void(const QString& printer)> print);

private:
    void updateState();
    void suggestFileName();
    void browse();
    // Chooses the device the file name's extension names, keeping the chosen device (or the
    // preferred one) when it writes that extension.
    void takeFormatFromFileName(std::optional<ExportFormat> preferred = std::nullopt);
    LabelPrintOptions labelOptions() const;
    void countPages();
    void adjustPrinter();

    int m_pageCount;
    QComboBox* m_printer;
    QPushButton* m_adjust;
    QPushButton* m_calibrationPage;
    QString m_calibrationFile;
    std::function<void(const QString&)> m_printCalibrationPage;
    QRadioButton* m_allPages;
    QRadioButton* m_range;
    QSpinBox* m_from;
    QSpinBox* m_to;
    QSpinBox* m_copies;
    QSpinBox* m_startAt;
    QSpinBox* m_copiesEach;
    QCheckBox* m_outline;
    QLabel* m_rollNote;
    ZplOptionsBox* m_zpl;
    std::function<int(const LabelPrintOptions&)> m_pageCounter;
    QCheckBox* m_toFile;
    QComboBox* m_format;
    QLineEdit* m_fileName;
    QPushButton* m_browse;
    platform::WidgetModalRunner m_widgetModals;
    platform::ModalRunner* m_modals = &m_widgetModals;
    bool m_keepFileName = false; // the name was chosen: a format change leaves it as it is
};

} // namespace shelvix::report
