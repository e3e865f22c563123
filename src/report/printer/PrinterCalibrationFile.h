#pragma once

#include "report/printer/PrinterCalibration.h"

#include <QString>

namespace shelvix::report {

// The printers' calibrations, a section for each printer queue (its name, as the print spooler
// knows it) in one small settings file of the user's configuration folder, shared by the program
// and shelvix-tool:
//
//     [ShelfPrinter2]
//     OffsetRightMm=1.5
//     OffsetDownMm=-0.8
//     ScaleAcrossPercent=100.2
//     ScaleDownPercent=100.2
//
// A printer's values are written together in one replacement of the file, with a point for the
// decimals whatever the locale. A printer without a section, or whose section is damaged (a value
// missing, not a number or out of its range), has no calibration.
class PrinterCalibrationFile
{
public:
    // ~/.config/Shelvix/printers.ini (QStandardPaths' configuration location).
    static QString defaultFileName();

    explicit PrinterCalibrationFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    PrinterCalibration read(const QString& printer) const;
    // Raises AppError for values out of range or a printer name that cannot head a section, and
    // "Unable to write to ..." when the file cannot be written; the file is then as it was.
    void write(const QString& printer, const PrinterCalibration& calibration);

private:
    static bool isSectionName(const QString& printer);

    QString m_fileName;
};

} // namespace shelvix::report
