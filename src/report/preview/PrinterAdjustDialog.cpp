/*
 * Shows one printer's calibration, read from the calibration file, in four two-decimal spin boxes
 * and writes it back through PrinterCalibrationFile when OK is pressed. If the write throws, the
 * dialog stays open and shows the exception's text in a red label, and error() returns that text
 * while the label is visible. calibration() reads the boxes directly, so it returns the edited
 * values whether the dialog was accepted or not.
 */
#include "report/preview/PrinterAdjustDialog.h"

#include <QDialogButtonBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <exception>

namespace shelvix::report {

namespace {

// The boxes take more than the ranges allow, so a value out of range is refused with a reason
// rather than silently set back.
QDoubleSpinBox* valueBox(const char* name, double value, double min, double max,
                         const QString& suffix, QWidget* parent)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setDecimals(2);
    box->setRange(min, max);
    box->setSingleStep(0.1);
    box->setSuffix(suffix);
    // The value is set after the decimals and the range. Otherwise it would be rounded and clamped
    // against the spin box's defaults (0 to 99.99), and a kept offset of -1.5 would show as 0.
    box->setValue(value);
    return box;
}

} // namespace

PrinterAdjustDialog::PrinterAdjustDialog(const QString& printer, const QString& calibrationFile,
                                         QWidget* parent)
    : QDialog(parent), m_printer(printer), m_file(calibrationFile)
{
    setObjectName(QStringLiteral("PrinterAdjustDialog"));
    setWindowTitle(QStringLiteral("Adjust Printer %1").arg(printer));
    // The boxes start from what the file holds for this printer, so OK with no edits writes the
    // same values back.
    const PrinterCalibration kept = m_file.read(printer);
    const QString mm = QStringLiteral(" mm");
    const QString percent = QStringLiteral(" %");
    m_offsetX = valueBox("offsetX", kept.offsetX, -99.99, 99.99, mm, this);
    m_offsetY = valueBox("offsetY", kept.offsetY, -99.99, 99.99, mm, this);
    m_scaleX = valueBox("scaleX", kept.scaleX, 50, 150, percent, this);
    m_scaleY = valueBox("scaleY", kept.scaleY, 50, 150, percent, this);

    // The limits in this text come from PrinterCalibration's constants, not from the boxes' ranges
    // set above.
    auto* intro = new QLabel(
        QStringLiteral("Moves and scales what this printer prints, from the paper's top-left "
                       "corner. Print the calibration page, measure its crosses and enter the "
                       "correction: offsets from %1 to %2 mm, scales from %3 to %4 %.")
            .arg(-PrinterCalibration::MaxOffset)
            .arg(PrinterCalibration::MaxOffset)
            .arg(PrinterCalibration::MinScale)
            .arg(PrinterCalibration::MaxScale),
        this);
    intro->setWordWrap(true);
    m_error = new QLabel(this);
    m_error->setObjectName(QStringLiteral("error"));
    m_error->setWordWrap(true);
    m_error->setStyleSheet(QStringLiteral("color: #b00020"));
    // The label stays hidden until an OK is refused, and error() depends on whether it is visible.
    m_error->hide();

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Offset to the right"), m_offsetX);
    form->addRow(QStringLiteral("Offset down"), m_offsetY);
    form->addRow(QStringLiteral("Scale across"), m_scaleX);
    form->addRow(QStringLiteral("Scale down"), m_scaleY);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro);
    layout->addLayout(form);
    layout->addWidget(m_error);
    layout->addWidget(buttons);
}

PrinterCalibration PrinterAdjustDialog::calibration() const
{
    return {m_offsetX->value(), m_offsetY->value(), m_scaleX->value(), m_scaleY->value()};
}

QString PrinterAdjustDialog::error() const
{
    // A hidden label counts as no error, even when it still holds the text of an earlier refusal.
    return m_error->isHidden() ? QString() : m_error->text();
}

void PrinterAdjustDialog::accept()
{
    // A handler of the OK button: nothing it raises may leave it.
    try {
        // Any std::exception from the write is caught here and turned into the label's text, so
        // the dialog does not close.
        m_file.write(m_printer, calibration());
    } catch (const std::exception& refused) {
        m_error->setText(QString::fromUtf8(refused.what()) + QLatin1Char('.'));
        m_error->show();
        return;
    }
    // The label is hidden before accepting, so error() is empty once the values have been written.
    m_error->hide();
    QDialog::accept();
}

} // namespace shelvix::report
