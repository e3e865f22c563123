/*
 * Edits the thermal printer's export options in a group box: a resolution picked from three fixed
 * values, each kept as its item's data, and a free-text destination. options() reads the two
 * widgets back into an ExportOptions::Zpl, and setOptions() fills them from one.
 */
#include "report/preview/ZplOptionsBox.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLineEdit>

namespace shelvix::report {

ZplOptionsBox::ZplOptionsBox(QWidget* parent) : QGroupBox(QStringLiteral("Thermal printer"), parent)
{
    setObjectName(QStringLiteral("zplOptions"));
    m_resolution = new QComboBox(this);
    m_resolution->setObjectName(QStringLiteral("zplResolution"));
    for (const int dpi : {203, 300, 600})
        m_resolution->addItem(QStringLiteral("%1 dpi").arg(dpi), dpi);
    m_port = new QLineEdit(this);
    m_port->setObjectName(QStringLiteral("zplPort"));
    m_port->setPlaceholderText(QStringLiteral("queue name or socket://host:9100"));
    m_port->setToolTip(QStringLiteral("Where the labels are printed besides the file: a raw "
                                      "printer queue, or a network printer's port. Empty: the "
                                      "file only."));
    auto* form = new QFormLayout(this);
    form->addRow(QStringLiteral("Resolution"), m_resolution);
    form->addRow(QStringLiteral("Send to"), m_port);
    // Starts from a default-constructed Zpl so both widgets show its values from the start.
    setOptions({});
}

ExportOptions::Zpl ZplOptionsBox::options() const
{
    ExportOptions::Zpl options;
    options.dotsPerInch = m_resolution->currentData().toInt();
    // Trimmed, so a field holding only spaces gives an empty port.
    options.port = m_port->text().trimmed();
    return options;
}

void ZplOptionsBox::setOptions(const ExportOptions::Zpl& options)
{
    const int index = m_resolution->findData(options.dotsPerInch);
    // findData gives -1 for a resolution not in the list, such as 400, which then shows the first
    // item, 203 dpi.
    m_resolution->setCurrentIndex(index >= 0 ? index : 0);
    m_port->setText(options.port);
}

} // namespace shelvix::report
