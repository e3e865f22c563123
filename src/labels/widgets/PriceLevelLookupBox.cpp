/*
 * A combo box whose drop-down is a three-column table over a QStandardItemModel, with the line
 * edit showing the chosen code. setLevels and setText keep the shown code while rows are replaced
 * or chosen, and signal blockers stop any change handler from running. showPopup sizes the columns
 * from the font each time it opens, then moves the popup. keyPressEvent passes on only navigation
 * keys.
 */
#include "labels/widgets/PriceLevelLookupBox.h"

#include "platform/data/SqlTable.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QStandardItemModel>
#include <QTableView>

namespace shelvix::labels {

namespace {

struct Column
{
    const char* title;
    int characters;
};
// Widths are counted in the digit 0 and turned into pixels by columnWidth.
constexpr Column Columns[] = {{"Code", 10}, {"Name", 20}, {"Other Name", 20}};

} // namespace

PriceLevelLookupBox::PriceLevelLookupBox(QWidget* parent)
    : QComboBox(parent), m_model(new QStandardItemModel(0, 3, this)), m_view(new QTableView(this))
{
    // An editable box with a read-only text: it can show any code, and no key can change it.
    setEditable(true);
    lineEdit()->setReadOnly(true);
    setInsertPolicy(QComboBox::NoInsert);
    setCompleter(nullptr);

    for (int i = 0; i < 3; ++i)
        m_model->setHeaderData(i, Qt::Horizontal, QLatin1String(Columns[i].title));
    setModel(m_model);
    // Column 0, the code, is what the box's text shows.
    setModelColumn(0);

    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setShowGrid(true);
    m_view->horizontalHeader()->setVisible(true);
    m_view->horizontalHeader()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    m_view->horizontalHeader()->setSectionsClickable(false);
    m_view->verticalHeader()->setVisible(false);
    m_view->verticalHeader()->setMinimumSectionSize(1);
    m_view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    setView(m_view);
}

int PriceLevelLookupBox::columnWidth(int characters) const
{
    // E.g. with a 7-pixel '0', the 10-character Code column is 76 pixels.
    return fontMetrics().horizontalAdvance(QLatin1Char('0')) * characters + 6;
}

void PriceLevelLookupBox::loadFrom(platform::SqlTable& priceLevels)
{
    setLevels(priceLevels.readRows(
        {QStringLiteral("M_CODE"), QStringLiteral("M_DESC"), QStringLiteral("M_ODESC")}));
}

void PriceLevelLookupBox::setLevels(const QList<QStringList>& rows)
{
    // The code is read before the rows are removed, which would change the current index, and is
    // shown again afterwards.
    const QString shown = text();
    const QSignalBlocker blocker(this);
    m_model->removeRows(0, m_model->rowCount());
    for (const QStringList& row : rows) {
        QList<QStandardItem*> items;
        for (int i = 0; i < 3; ++i)
            items.append(new QStandardItem(row.value(i)));
        m_model->appendRow(items);
    }
    setText(shown);
}

QString PriceLevelLookupBox::text() const
{
    return lineEdit()->text();
}

void PriceLevelLookupBox::setText(const QString& code)
{
    const QSignalBlocker blocker(this);
    int row = -1;
    for (int i = 0; i < m_model->rowCount() && row < 0; ++i) {
        if (m_model->item(i, 0)->text() == code)
            row = i;
    }
    // The index is set first and the line edit text after it, so a code missing from the list
    // still shows: index -1 chooses no row, but the text stays.
    setCurrentIndex(row);
    lineEdit()->setText(code);
}

void PriceLevelLookupBox::showPopup()
{
    // Grid rows one line of text high.
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 4);
    int width = 0;
    for (int i = 0; i < 3; ++i) {
        m_view->setColumnWidth(i, columnWidth(Columns[i].characters));
        width += m_view->columnWidth(i);
    }
    width += 2 * m_view->frameWidth();
    // A scroll bar appears only when the rows exceed maxVisibleItems, so only then is its width
    // added.
    if (m_model->rowCount() > maxVisibleItems())
        width += m_view->verticalScrollBar()->sizeHint().width();
    QComboBox::showPopup();
    // The list opens left-aligned under the box, as wide as its three columns, moved left as
    // far as it must to stay on the screen.
    QWidget* popup = m_view->window();
    // The popup moves only when it is its own window. The base class has already placed it, so
    // here only its left edge and width change.
    if (popup && popup != window()) {
        const QPoint below = mapToGlobal(QPoint(0, height()));
        int left = below.x();
        if (const QScreen* where = screen()) {
            const QRect room = where->availableGeometry();
            // E.g. screen right edge 1919, width 300, box at x 1800: left becomes min(1800, 1620)
            // = 1620.
            left = qMax(room.left(), qMin(left, room.right() + 1 - width));
        }
        popup->setGeometry(left, below.y(), width, popup->height());
    }
}

void PriceLevelLookupBox::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_F4:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        QComboBox::keyPressEvent(event);
        return;
    default:
        break;
    }
    // Nothing typed reaches the text: no character, no Delete, no Backspace.
    event->accept();
}

} // namespace shelvix::labels
