/*
 * Presents the label table's visible rows to the grid as a read-only table model. The field index
 * of each column is resolved once in the constructor. The row count is kept in m_rows and follows
 * the table's signals: a reset recounts, and an insert or removal moves it by one. Cells are read
 * by row and field index through rowValue only when the view asks for them.
 */
#include "labels/table/LabelGridModel.h"

#include "labels/table/LabelDataSource.h"
#include "labels/table/LabelTable.h"
#include "labels/table/PriceFormat.h"

#include <QLocale>

namespace shelvix::labels {

const std::vector<LabelGridModel::Column>& LabelGridModel::columns()
{
    // data treats the last column as the price, so PRICE must stay last.
    static const std::vector<Column> list = {
        {"SCANCODE", 20, "Scan Code"},
        {"NAME", 40, "Name"},
        {"UNIT", 10, "Unit"},
        {"GROUP", 10, "Group"},
        {"DEPARTMENT", 10, "Department"},
        {"CATEGORY", 10, "Category"},
        {"BRAND", 10, "Brand"},
        {"COLOR", 10, "Color"},
        {"SIZE", 10, "Size"},
        {"PRICE", 10, "Price"},
    };
    return list;
}

LabelGridModel::LabelGridModel(LabelDataSource& source, QObject* parent)
    : QAbstractTableModel(parent), m_table(source.dataSet())
{
    // Resolved once; data then reads cells by these indexes without looking up names.
    for (const Column& column : columns())
        m_fieldIndex.push_back(m_table.fieldByName(QLatin1String(column.field)).index());

    // A closed table shows no rows; a row being inserted counts as one extra row at the end.
    auto count = [this] {
        if (!m_table.active())
            return 0;
        return m_table.recordCount() + (m_table.state() == LabelTable::State::Insert ? 1 : 0);
    };
    m_rows = count();
    // A reset recounts from the table instead of adjusting m_rows.
    connect(&m_table, &LabelTable::rowsReset, this, [this, count] {
        beginResetModel();
        m_rows = count();
        endResetModel();
    });
    // A single inserted or removed row moves m_rows by one inside the begin and end calls, so the
    // view keeps its place.
    connect(&m_table, &LabelTable::rowInserted, this, [this](int row) {
        beginInsertRows({}, row, row);
        ++m_rows;
        endInsertRows();
    });
    connect(&m_table, &LabelTable::rowRemoved, this, [this](int row) {
        beginRemoveRows({}, row, row);
        --m_rows;
        endRemoveRows();
    });
    connect(&m_table, &LabelTable::rowChanged, this, [this](int row) {
        // Rows outside the model are ignored; a changed row repaints all its columns.
        if (row >= 0 && row < m_rows)
            emit dataChanged(index(row, 0), index(row, int(columns().size()) - 1));
    });
}

int LabelGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_rows;
}

int LabelGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(columns().size());
}

QVariant LabelGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || !m_table.active() ||
        (role != Qt::DisplayRole && role != Qt::ToolTipRole))
        return {};
    const int field = m_fieldIndex[size_t(index.column())];
    const QVariant value = m_table.rowValue(index.row(), field);
    // An empty cell shows as empty text, not as no data.
    if (!value.isValid())
        return QString();
    // The last column, PRICE, goes through PriceFormat with the regional decimal point.
    if (index.column() == int(columns().size()) - 1)
        return PriceFormat::format(value.toDouble(), QLocale().decimalPoint().front());
    return value.toString();
}

QVariant LabelGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || section < 0 || section >= int(columns().size()))
        return {};
    if (role == Qt::DisplayRole)
        return QLatin1String(columns()[size_t(section)].title);
    if (role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags LabelGridModel::flags(const QModelIndex& index) const
{
    // Cells can be selected but never edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace shelvix::labels
