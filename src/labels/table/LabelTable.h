#pragma once

#include "labels/table/LabelField.h"
#include "platform/paradox/ParadoxTable.h"

#include <QObject>
#include <QString>
#include <QVariant>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace shelvix::labels {

class LabelFilterExpression;

// The label work table (tblLabel): the rows of the Paradox table file Shelvix.DB, seen through the
// label filter, with a current row and the states of a data set.
//
// Closed until opened; then in browse state, in insert state while a new row is being added (it
// goes at the end of the table when posted) and in edit state while the current row is changed.
// Moving to another row, refreshing, appending or changing the filter posts a pending row first
// (or drops it when nothing in it was set). Every post and delete reaches the file at once.
//
// Rows other programs add or remove are seen on the next refresh (and on a filter change).
class LabelTable : public QObject
{
    Q_OBJECT
public:
    enum class State
    {
        Inactive,
        Browse,
        Insert,
        Edit
    };
    using Handler = std::function<void(LabelTable&)>;

    explicit LabelTable(QObject* parent = nullptr);
    ~LabelTable() override;

    // Set while closed: the folder of the table file (ending in a path separator) and the table
    // name ("Shelvix"; ".DB" is added when it has no extension).
    void setDatabaseName(const QString& folder);
    QString databaseName() const { return m_folder; }
    void setTableName(const QString& name);
    QString tableName() const { return m_tableName; }
    QString filePath() const;

    // The filter text and the filtering switch; both may be changed while the table is open,
    // which shows the new slice at once, on its first row.
    void setFilter(const QString& filter);
    QString filter() const { return m_filter; }
    void setFiltered(bool filtered);
    bool filtered() const { return m_filtered; }

    void open();
    void close();
    bool active() const { return m_state != State::Inactive; }
    State state() const { return m_state; }
    bool editing() const { return m_state == State::Insert || m_state == State::Edit; }
    bool canModify() const;

    // Navigation over the visible rows.
    void first();
    void last();
    void next();
    void prior();
    bool bof() const { return m_bof; }
    bool eof() const { return m_eof; }
    bool isEmpty() const;
    // Visible rows, not counting a row being inserted.
    int recordCount() const;
    // The current row's position among the visible rows (the new row's while inserting), -1 when
    // there is none.
    int currentRow() const { return m_current; }
    void moveTo(int row);

    // Changes.
    void append();
    void insert(); // as append: a non-keyed table takes new rows at its end
    void edit();
    void post();
    void cancel();
    void remove(); // the data set's Delete
    void refresh();
    // Adds many rows at the end at once, each row a list of (field, value) writes; the rows reach
    // the disk together. For the shelf-file import. Runs no before-insert handler.
    void appendRows(const std::vector<std::vector<std::pair<LabelField*, QVariant>>>& rows);

    // Between these, posts and deletes are gathered and reach the disk together at the end, as
    // one change that a crash leaves whole or not at all, with a few flushes however many rows it
    // touches: for one operation made of many changes (Clear All, the import). The rows are read
    // again at the end, the current row staying at its place.
    void beginSyncGroup();
    void endSyncGroup();

    // While controls are disabled (the calls nest) the table tells its views (the grid, the
    // navigator) nothing; enabling them again tells them once that everything may have changed.
    // For long runs of changes such as the shelf-file import, so that the grid is not laid out
    // again for every row.
    void disableControls();
    void enableControls();
    bool controlsDisabled() const { return m_controlsDisabled > 0; }

    // Fields.
    const std::vector<std::unique_ptr<LabelField>>& fields() const { return m_fields; }
    LabelField& fieldByName(const QString& name) const; // throws when there is no such field
    LabelField* findField(const QString& name) const;
    QStringList fieldNames() const;

    // Events. Handlers may be detached (set to an empty handler) and attached again.
    void setBeforeInsert(Handler handler) { m_beforeInsert = std::move(handler); }
    const Handler& beforeInsert() const { return m_beforeInsert; }
    void setBeforeEdit(Handler handler) { m_beforeEdit = std::move(handler); }
    const Handler& beforeEdit() const { return m_beforeEdit; }
    void setOnCalcFields(Handler handler)
    {
        m_onCalcFields = std::move(handler);
        m_calcPending = true;
    }
    const Handler& onCalcFields() const { return m_onCalcFields; }

    // Reading any visible row without moving: its field values, calculated ones included (for the
    // grid and the report's data pipeline). A row being inserted or edited shows its pending
    // values.
    QVariant rowValue(int row, int fieldIndex) const;
    std::vector<QVariant> rowValues(int row);

    // Used by LabelField.
    QVariant fieldValue(int index) const;
    void setFieldValue(int index, const QVariant& value);

signals:
    void stateChanged();
    void rowsReset();
    void rowInserted(int row);
    void rowRemoved(int row);
    void rowChanged(int row);
    void currentChanged();

private:
    // The slice's rows of block from, around the row at index around, are in block to now.
    void moveBlock(int around, int from, int to);
    struct Row
    {
        platform::ParadoxRowLocation location;
        QByteArray bytes;
    };

    void checkActive() const;
    void checkBrowseMode();
    void loadRows();
    void decode(const QByteArray& bytes, std::vector<QVariant>& values) const;
    QByteArray encode(const std::vector<QVariant>& values, const QByteArray& base) const;
    void readCurrent();
    void calculate(std::vector<QVariant>& values);
    void ensureCalculated() const;
    void compileFilter();
    bool passes(const QByteArray& bytes) const;
    void setCursor(int row, bool bof, bool eof);
    void dropRow(int row);

    template <typename... Args, typename... Values>
    void notifyViews(void (LabelTable::*signal)(Args...), Values... values)
    {
        if (m_controlsDisabled > 0)
            m_viewsStale = true;
        else
            (this->*signal)(values...);
    }

    QString m_folder;
    QString m_tableName = QLatin1String(LabelTableLayout::TableName);
    QString m_filter;
    bool m_filtered = false;
    State m_state = State::Inactive;

    std::unique_ptr<platform::ParadoxTable> m_file;
    std::unique_ptr<LabelFilterExpression> m_filterExpression;
    std::vector<int> m_physical; // per declared field: its field in the file, -1 for calculated
    std::vector<std::unique_ptr<LabelField>> m_fields;
    // The visible rows in file order. A deque, so that the runs of deletes from the front that
    // Clear All and the import make cost a constant each, not a move of every row behind.
    std::deque<Row> m_rows;
    int m_current = -1;
    int m_savedCurrent = -1;
    bool m_bof = true;
    bool m_eof = true;
    bool m_modified = false;

    std::vector<QVariant> m_buffer;              // the current row's values
    std::vector<QVariant>* m_active = &m_buffer; // the row the fields read and write
    bool m_calculating = false;
    mutable bool m_calcPending = false; // the current row's calculated fields are out of date
    bool m_filling = false;
    int m_controlsDisabled = 0;
    bool m_viewsStale = false; // something changed while the controls were disabled

    Handler m_beforeInsert;
    Handler m_beforeEdit;
    Handler m_onCalcFields;
};

} // namespace shelvix::labels
