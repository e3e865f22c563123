/*
 * Connects a QTableView to the label table through a LabelGridModel and keeps the view's current
 * cell on the table's current row. Movement either way meets in followTable. Table row changes and
 * model resets call it directly. A cell the user picks first moves the table there, then calls it,
 * so the view shows wherever the table ended up. m_syncing marks the view changes followTable
 * makes itself, so they are not taken for user moves.
 */
#include "labels/widgets/LabelGrid.h"

#include "labels/table/LabelDataSource.h"
#include "labels/table/LabelGridModel.h"
#include "labels/table/LabelTable.h"
#include "labels/widgets/LabelGridIndicator.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/UiServices.h"

#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QTableView>

namespace shelvix::labels {

bool confirmDeleteRecord(platform::UiServices& ui)
{
    platform::MessageService::Message message;
    message.icon = platform::MessageService::Icon::Confirmation;
    message.title = QStringLiteral("Confirm");
    message.text = QStringLiteral("Delete record?");
    message.buttons = platform::MessageService::Buttons::YesNo;
    // Any answer but Yes keeps the record.
    return ui.messages.show(message) == platform::MessageService::Answer::Yes;
}

LabelGrid::LabelGrid(QTableView& view, LabelDataSource& source, platform::UiServices& ui,
                     QObject* parent)
    : QObject(parent), m_view(view), m_table(source.dataSet()), m_ui(ui), m_guard(ui),
      m_model(new LabelGridModel(source, this))
{
    m_view.setVerticalHeader(new LabelGridIndicator(&m_view));
    m_view.setModel(m_model);
    m_view.setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view.setSelectionMode(QAbstractItemView::SingleSelection);
    m_view.setSelectionBehavior(QAbstractItemView::SelectItems);
    m_view.setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_view.setWordWrap(false);
    QHeaderView* header = m_view.horizontalHeader();
    header->setSectionsClickable(false);
    header->setHighlightSections(false);
    header->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    m_view.verticalHeader()->setDefaultSectionSize(QFontMetrics(m_view.font()).height() + 4);

    // Widths in characters: the font's average character width, plus the cell's margins.
    const int charWidth = QFontMetrics(m_view.font()).averageCharWidth();
    const auto& columns = LabelGridModel::columns();
    for (int c = 0; c < int(columns.size()); ++c)
        m_view.setColumnWidth(c, columns[size_t(c)].widthChars * charWidth + 4);

    connect(&m_table, &LabelTable::currentChanged, this, [this] { followTable(); });
    connect(m_model, &QAbstractItemModel::modelReset, this, [this] { followTable(); });
    connect(m_view.selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                // Ignores the changes followTable itself makes and the invalid index of a cleared
                // selection.
                if (m_syncing || !current.isValid())
                    return;
                m_column = current.column();
                // The table moves only when the row differs; a column change just updates
                // m_column.
                if (current.row() != m_table.currentRow())
                    m_guard.run([&] { m_table.moveTo(current.row()); });
                followTable();
            });
    m_view.installEventFilter(this);
    followTable();
}

int LabelGrid::selectedIndex() const
{
    return m_column;
}

void LabelGrid::setSelectedIndex(int column)
{
    m_column = column;
    followTable();
}

void LabelGrid::followTable()
{
    // Cuts short the re-entry from the selection model's signal, which setCurrentIndex below
    // emits.
    if (m_syncing)
        return;
    m_syncing = true;
    const int row = m_table.active() ? m_table.currentRow() : -1;
    // An inactive table, or a row outside the model, clears the selection instead.
    if (row >= 0 && row < m_model->rowCount()) {
        const QModelIndex index = m_model->index(row, m_column);
        m_view.selectionModel()->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
        m_view.scrollTo(index);
    } else {
        m_view.selectionModel()->clearSelection();
    }
    m_syncing = false;
}

bool LabelGrid::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == &m_view && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Only unmodified keys are taken; returning true keeps them from the view's own handling.
        if (key->key() == Qt::Key_Insert && key->modifiers() == Qt::NoModifier) {
            m_guard.run([&] { m_table.append(); });
            return true;
        }
        if (key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            m_guard.run([&] {
                // Delete needs an active, non-empty table before it asks.
                if (m_table.active() && !m_table.isEmpty() && confirmDeleteRecord(m_ui))
                    m_table.remove();
            });
            return true;
        }
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            // Enter moves on like Tab.
            setSelectedIndex(std::min(m_column + 1, m_model->columnCount() - 1));
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace shelvix::labels
