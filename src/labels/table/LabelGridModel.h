#pragma once

#include <QAbstractTableModel>
#include <vector>

namespace shelvix::labels {

class LabelDataSource;
class LabelTable;

// The rows of wwDBGrid1: the visible label rows (and a row being inserted, at the end) in ten
// read-only columns — Scan Code, Name, Unit, Group, Department, Category, Brand, Color, Size and
// Price, the price through "#0.00" and empty when the row has none. Cells are read from the row
// only when the view asks for them, so a large table costs no more than the rows on screen.
class LabelGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        const char* field;
        int widthChars;
        const char* title;
    };
    static const std::vector<Column>& columns();

    explicit LabelGridModel(LabelDataSource& source, QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

private:
    LabelTable& m_table;
    std::vector<int> m_fieldIndex;
    int m_rows = 0;
};

} // namespace shelvix::labels
