#pragma once

#include "report/devices/ExportOptions.h"

#include <QGroupBox>

class QComboBox;
class QLineEdit;

namespace shelvix::report {

// The print dialog's settings of the thermal printer device: the printer's resolution and where
// the labels go besides the file (a raw printer queue, or a network printer's raw port as
// socket://HOST:9100). Shown while that device is chosen.
class ZplOptionsBox : public QGroupBox
{
    Q_OBJECT

public:
    explicit ZplOptionsBox(QWidget* parent = nullptr);

    ExportOptions::Zpl options() const;
    void setOptions(const ExportOptions::Zpl& options);

private:
    QComboBox* m_resolution;
    QLineEdit* m_port;
};

} // namespace shelvix::report
