/*
 * Reads and writes calibrations as INI sections named after the printer, through IniFile. read()
 * turns any unusable name or section into the neutral calibration. write() refuses a bad name or
 * bad values with AppError before it touches the disk, then creates the folder and writes all four
 * keys in one call. isSectionName guards both directions, so a printer name is never used as a
 * section header that it could not form.
 */
#include "report/printer/PrinterCalibrationFile.h"

#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace shelvix::report {

namespace {

const QString OffsetX = QStringLiteral("OffsetRightMm");
const QString OffsetY = QStringLiteral("OffsetDownMm");
const QString ScaleX = QStringLiteral("ScaleAcrossPercent");
const QString ScaleY = QStringLiteral("ScaleDownPercent");

// The shortest text that gives the value back, with a point whatever the locale.
QString decimal(double value)
{
    return QString::number(value, 'g', 15);
}

} // namespace

QString PrinterCalibrationFile::defaultFileName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    return QDir(folder).filePath(QStringLiteral("Shelvix/printers.ini"));
}

PrinterCalibrationFile::PrinterCalibrationFile(QString fileName) : m_fileName(std::move(fileName))
{
}

bool PrinterCalibrationFile::isSectionName(const QString& printer)
{
    // Rejects empty or blank names and names with spaces at either end, such as " Shelf", whose
    // trimmed form differs.
    if (printer.trimmed().isEmpty() || printer != printer.trimmed())
        return false;
    // Brackets and control characters such as a newline cannot sit inside a one-line [section]
    // header.
    for (const QChar c : printer)
        if (c == QLatin1Char('[') || c == QLatin1Char(']') || c.category() == QChar::Other_Control)
            return false;
    return true;
}

PrinterCalibration PrinterCalibrationFile::read(const QString& printer) const
{
    if (!isSectionName(printer))
        return {};
    const QHash<QString, QString> values = platform::IniFile(m_fileName).readSection(printer);
    PrinterCalibration calibration;
    bool whole = true;
    auto take = [&](const QString& key, double& into) {
        bool ok = false;
        // QString reads the C locale's numbers: a point, never a comma.
        into = values.value(key.toLower()).trimmed().toDouble(&ok);
        whole = whole && ok;
    };
    take(OffsetX, calibration.offsetX);
    take(OffsetY, calibration.offsetY);
    take(ScaleX, calibration.scaleX);
    take(ScaleY, calibration.scaleY);
    // One bad value discards all four: ScaleAcrossPercent=110 gives no calibration at all, not one
    // with only the offsets.
    if (!whole || !calibration.problem().isEmpty())
        return {};
    return calibration;
}

void PrinterCalibrationFile::write(const QString& printer, const PrinterCalibration& calibration)
{
    if (!isSectionName(printer))
        throw platform::AppError(QStringLiteral("The printer name \"%1\" cannot be kept in %2")
                                     .arg(printer, m_fileName));
    // Checked before the folder is made, so a rejected calibration leaves the disk untouched.
    calibration.check();
    // mkpath creates the file's missing parent folders, such as Shelvix on first use.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    platform::IniFile(m_fileName)
        .writeStrings(printer, {{OffsetX, decimal(calibration.offsetX)},
                                {OffsetY, decimal(calibration.offsetY)},
                                {ScaleX, decimal(calibration.scaleX)},
                                {ScaleY, decimal(calibration.scaleY)}});
}

} // namespace shelvix::report
