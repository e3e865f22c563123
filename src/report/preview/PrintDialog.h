#pragma once

#include "report/preview/PrintSettings.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;

namespace shelvix::report {

// The engine's print dialog, shown before anything prints: the system's printers, the pages,
// the copies, and printing to a file in each export format.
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

private:
    void updateState();
    void suggestFileName();

    int m_pageCount;
    QComboBox* m_printer;
    QRadioButton* m_allPages;
    QRadioButton* m_range;
    QSpinBox* m_from;
    QSpinBox* m_to;
    QSpinBox* m_copies;
    QCheckBox* m_toFile;
    QComboBox* m_format;
    QLineEdit* m_fileName;
};

} // namespace shelvix::report
