#pragma once

#include "report/printer/PrinterCalibrationFile.h"

#include <QDialog>

class QDoubleSpinBox;
class QLabel;

namespace shelvix::report {

// "Adjust printer": one printer's calibration, its offset (millimetres right and down) and scale
// (percent across and down), shown as kept and kept again on OK. Values out of range, or a file
// that cannot be written, are said in the dialog, which stays open.
class PrinterAdjustDialog : public QDialog
{
    Q_OBJECT

public:
    PrinterAdjustDialog(const QString& printer, const QString& calibrationFile,
                        QWidget* parent = nullptr);

    PrinterCalibration calibration() const;
    // The reason the last OK was refused; empty once the values were kept.
    QString error() const;

    void accept() override;

private:
    QString m_printer;
    PrinterCalibrationFile m_file;
    QDoubleSpinBox* m_offsetX;
    QDoubleSpinBox* m_offsetY;
    QDoubleSpinBox* m_scaleX;
    QDoubleSpinBox* m_scaleY;
    QLabel* m_error;
};

} // namespace shelvix::report
