#pragma once

#include "report/designer/PageDesign.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLineEdit;
class QSpinBox;

namespace shelvix::report {

class DesignDocument;

// Page setup: paper size and orientation, margins, the columns (count, left edges, width) and the
// label's height (the detail band). Each change is one undo step.
class PageSetupPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PageSetupPanel(DesignDocument& document, QWidget* parent = nullptr);

    void refresh();

    // Column edges spread evenly between the margins (the default for a new column count).
    static QList<Micrometres> evenColumns(const PageSetup& page, int count, Micrometres width);

private:
    QDoubleSpinBox* millimetres(const QString& name);
    void apply();

    DesignDocument& m_document;
    QComboBox* m_paper = nullptr;
    QDoubleSpinBox* m_paperWidth = nullptr;
    QDoubleSpinBox* m_paperHeight = nullptr;
    QComboBox* m_orientation = nullptr;
    QDoubleSpinBox* m_margins[4] = {};
    QSpinBox* m_columns = nullptr;
    QLineEdit* m_positions = nullptr;
    QDoubleSpinBox* m_columnWidth = nullptr;
    QDoubleSpinBox* m_bandHeight = nullptr;
};

} // namespace shelvix::report
