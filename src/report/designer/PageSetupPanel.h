#pragma once

#include "report/designer/PageDesign.h"
#include "report/io/LabelSheetReader.h"

#include <QWidget>

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QSpinBox;

namespace shelvix::report {

class DesignDocument;

// Page setup: a label sheet from the catalogue, paper size and orientation, margins, the columns
// (count, left edges, width) and the label's height (the detail band). Each change is one undo
// step; so is choosing a sheet, which sets all of them at once.
class PageSetupPanel : public QWidget
{
    Q_OBJECT

public:
    explicit PageSetupPanel(DesignDocument& document, QWidget* parent = nullptr);

    void refresh();

    // The sheets offered; the catalogue's problems (lines it skipped) show below the list.
    void setLabelSheets(const LabelSheetCatalogue& catalogue);
    // Lays the page out for the sheet: paper, orientation, margins, columns, label width and
    // height, as one undo step.
    void chooseSheet(const LabelSheet& sheet);

    // Column edges spread evenly between the margins (the default for a new column count).
    static QList<Micrometres> evenColumns(const PageSetup& page, int count, Micrometres width);

private:
    QDoubleSpinBox* millimetres(const QString& name);
    void apply();

    // The page design with the sheet laid on it, the rest of design kept.
    static PageDesign withSheet(PageDesign design, const LabelSheet& sheet);

    DesignDocument& m_document;
    QList<LabelSheet> m_sheets;
    QComboBox* m_sheet = nullptr;
    QLabel* m_sheetProblems = nullptr;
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
