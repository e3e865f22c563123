#pragma once

#include <QComboBox>
#include <QStringList>

namespace shelvix::platform {
class SqlTable;
} // namespace shelvix::platform

class QStandardItemModel;
class QTableView;

namespace shelvix::labels {

// The price-level box: its text is the code of the chosen price level. Its list, opened only on
// request (the drop-down button, F4 or Alt+Down), shows the price levels in code order in three
// columns ("Code", "Name", "Other Name") with column lines and a title row, left-aligned under
// the box. No key empties it; the arrow keys move to the previous or next level. It is bound to
// no data field.
class PriceLevelLookupBox : public QComboBox
{
    Q_OBJECT
public:
    explicit PriceLevelLookupBox(QWidget* parent = nullptr);

    // Fills the list from the table's M_CODE, M_DESC and M_ODESC, every level, in the table's
    // order.
    void loadFrom(platform::SqlTable& priceLevels);
    // Fills the list with rows of code, name and other name.
    void setLevels(const QList<QStringList>& rows);

    QString text() const;
    // Shows code; chooses its row when the list holds it. Runs no change handler.
    void setText(const QString& code);

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int columnWidth(int characters) const;

    QStandardItemModel* m_model;
    QTableView* m_view;
};

} // namespace shelvix::labels
