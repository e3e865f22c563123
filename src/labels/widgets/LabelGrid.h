#pragma once

#include "platform/ui/EventGuard.h"

#include <QObject>

namespace shelvix::platform {
struct UiServices;
} // namespace shelvix::platform

class QTableView;

namespace shelvix::labels {

class LabelDataSource;
class LabelGridModel;
class LabelTable;

// Binds the main window's grid wwDBGrid1 to dsLabel: sets its model, the column widths in
// characters of the window's font, left-aligned titles that are not clickable, a horizontal scroll
// bar and no editing; keeps the grid's current row and the table's current row together; Insert
// appends a row and Delete asks "Delete record?" and deletes the current row.
class LabelGrid : public QObject
{
    Q_OBJECT
public:
    LabelGrid(QTableView& view, LabelDataSource& source, platform::UiServices& ui,
              QObject* parent = nullptr);

    LabelGridModel& model() const { return *m_model; }
    // The grid's current column (its "selected index"), 0 for Scan Code.
    int selectedIndex() const;
    void setSelectedIndex(int column);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void followTable();

    QTableView& m_view;
    LabelTable& m_table;
    platform::UiServices& m_ui;
    platform::EventGuard m_guard;
    LabelGridModel* m_model;
    int m_column = 0;
    bool m_syncing = false;
};

// The confirmation the grid and the navigator ask before a delete; true for Yes.
bool confirmDeleteRecord(platform::UiServices& ui);

} // namespace shelvix::labels
