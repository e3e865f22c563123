/*
 * A row of ten tool buttons drives the label table. Each click or key press goes through BtnClick,
 * which calls the matching table operation inside the event guard and then re-evaluates which
 * buttons are enabled. The table's state, current-row and reset signals also trigger
 * updateButtons, so the enabled states follow changes made elsewhere. The buttons never take
 * focus: the navigator is the single tab stop and keeps a focused-button index. keyPressEvent
 * moves and presses that button, and showFocusedButton shows it raised.
 */
#include "labels/widgets/DBNavigator.h"

#include "labels/table/LabelDataSource.h"
#include "labels/table/LabelTable.h"
#include "labels/widgets/LabelGrid.h"

#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace shelvix::labels {

namespace {

// Small drawn glyphs, in the manner of the classic navigator.
QIcon glyph(DBNavigator::Button which)
{
    // Each glyph is drawn black on a transparent 16x16 pixmap; the Button value picks the shapes,
    // and ButtonCount draws nothing.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::black);
    auto triangle = [&](QPointF a, QPointF b, QPointF c) {
        QPainterPath path;
        path.moveTo(a);
        path.lineTo(b);
        path.lineTo(c);
        path.closeSubpath();
        p.drawPath(path);
    };
    switch (which) {
    case DBNavigator::nbFirst:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangle({11, 3}, {11, 13}, {6, 8});
        break;
    case DBNavigator::nbPrior:
        triangle({10, 3}, {10, 13}, {5, 8});
        break;
    case DBNavigator::nbNext:
        triangle({6, 3}, {6, 13}, {11, 8});
        break;
    case DBNavigator::nbLast:
        triangle({5, 3}, {5, 13}, {10, 8});
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case DBNavigator::nbInsert:
        p.drawRect(QRectF(7, 3, 2, 10));
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case DBNavigator::nbDelete:
        p.drawRect(QRectF(3, 7, 10, 2));
        break;
    case DBNavigator::nbEdit:
        triangle({8, 3}, {3, 12}, {13, 12});
        break;
    case DBNavigator::nbPost:
        p.setPen(QPen(Qt::black, 2));
        p.drawPolyline(QPolygonF({{3, 8}, {6, 12}, {13, 4}}));
        break;
    case DBNavigator::nbCancel:
        p.setPen(QPen(Qt::black, 2));
        p.drawLine(QPointF(4, 4), QPointF(12, 12));
        p.drawLine(QPointF(12, 4), QPointF(4, 12));
        break;
    case DBNavigator::nbRefresh:
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(Qt::NoBrush);
        p.drawArc(QRectF(3, 3, 10, 10), 30 * 16, 300 * 16);
        p.setPen(Qt::NoPen);
        p.setBrush(Qt::black);
        triangle({10, 1}, {14, 5}, {9, 6});
        break;
    default:
        break;
    }
    return QIcon(pixmap);
}

// Both arrays are indexed by Button, so their order must match the enum's.
const char* const Names[] = {"nbFirst",  "nbPrior", "nbNext", "nbLast",   "nbInsert",
                             "nbDelete", "nbEdit",  "nbPost", "nbCancel", "nbRefresh"};
const char* const Hints[] = {"First record",  "Prior record",  "Next record", "Last record",
                             "Insert record", "Delete record", "Edit record", "Post edit",
                             "Cancel edit",   "Refresh data"};

} // namespace

DBNavigator::DBNavigator(LabelDataSource& source, platform::UiServices& ui, QWidget* parent)
    : QWidget(parent), m_table(source.dataSet()), m_ui(ui), m_guard(ui)
{
    for (int i = 0; i < ButtonCount; ++i) {
        auto* button = new QToolButton(this);
        button->setObjectName(QLatin1String(Names[i]));
        button->setToolTip(QLatin1String(Hints[i]));
        button->setAutoRaise(true); // flat
        button->setIcon(glyph(Button(i)));
        // Buttons refuse focus so that Tab lands on the navigator, whose keyPressEvent handles the
        // arrows and presses.
        button->setFocusPolicy(Qt::NoFocus);
        connect(button, &QToolButton::clicked, this, [this, i] { BtnClick(Button(i)); });
        m_buttons[size_t(i)] = button;
    }
    setFocusPolicy(Qt::TabFocus);
    connect(&m_table, &LabelTable::stateChanged, this, &DBNavigator::updateButtons);
    connect(&m_table, &LabelTable::currentChanged, this, &DBNavigator::updateButtons);
    connect(&m_table, &LabelTable::rowsReset, this, &DBNavigator::updateButtons);
    // Sets the first enabled states before any table signal arrives.
    updateButtons();
}

void DBNavigator::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The buttons share the width evenly, the remainder going to the first ones.
    const int w = width() / ButtonCount;
    int extra = width() - w * ButtonCount;
    int x = 0;
    for (QToolButton* button : m_buttons) {
        const int bw = w + (extra-- > 0 ? 1 : 0);
        button->setGeometry(x, 0, bw, height());
        x += bw;
    }
}

void DBNavigator::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Left:
        // Adding ButtonCount - 1 before the modulo keeps the index non-negative, so Left from
        // nbFirst wraps to nbRefresh.
        m_focused = Button((m_focused + ButtonCount - 1) % ButtonCount);
        showFocusedButton();
        break;
    case Qt::Key_Right:
        m_focused = Button((m_focused + 1) % ButtonCount);
        showFocusedButton();
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A disabled focused button ignores Space and Enter, as it would a click.
        if (m_buttons[m_focused]->isEnabled())
            BtnClick(m_focused);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    // Only the handled keys are accepted; every other key went to QWidget above and returned.
    event->accept();
}

void DBNavigator::focusInEvent(QFocusEvent* event)
{
    QWidget::focusInEvent(event);
    // Gaining or losing focus changes which button, if any, stands raised.
    showFocusedButton();
}

void DBNavigator::focusOutEvent(QFocusEvent* event)
{
    QWidget::focusOutEvent(event);
    showFocusedButton();
}

void DBNavigator::showFocusedButton()
{
    // The flat buttons stay flat; the focused one stands raised while the navigator has the focus.
    for (int i = 0; i < ButtonCount; ++i)
        m_buttons[size_t(i)]->setAutoRaise(!(hasFocus() && i == m_focused));
}

void DBNavigator::updateButtons()
{
    const bool active = m_table.active();
    // bof and eof count only while the table is active; an inactive table disables every button.
    const bool up = active && !m_table.bof();
    const bool down = active && !m_table.eof();
    const bool canModify = active && m_table.canModify();
    const bool editing = active && m_table.editing();
    m_buttons[nbFirst]->setEnabled(up);
    m_buttons[nbPrior]->setEnabled(up);
    m_buttons[nbNext]->setEnabled(down);
    m_buttons[nbLast]->setEnabled(down);
    m_buttons[nbInsert]->setEnabled(canModify);
    m_buttons[nbDelete]->setEnabled(canModify && !(m_table.bof() && m_table.eof()));
    // Edit is offered only outside an edit, Post and Cancel only inside one.
    m_buttons[nbEdit]->setEnabled(canModify && !editing);
    m_buttons[nbPost]->setEnabled(canModify && editing);
    m_buttons[nbCancel]->setEnabled(canModify && editing);
    m_buttons[nbRefresh]->setEnabled(active);
}

void DBNavigator::BtnClick(Button which)
{
    // The guard wraps the table call; delete runs only after a Yes from confirmDeleteRecord.
    m_guard.run([&] {
        switch (which) {
        case nbFirst:
            m_table.first();
            break;
        case nbPrior:
            m_table.prior();
            break;
        case nbNext:
            m_table.next();
            break;
        case nbLast:
            m_table.last();
            break;
        case nbInsert:
            m_table.insert();
            break;
        case nbDelete:
            if (confirmDeleteRecord(m_ui))
                m_table.remove();
            break;
        case nbEdit:
            m_table.edit();
            break;
        case nbPost:
            m_table.post();
            break;
        case nbCancel:
            m_table.cancel();
            break;
        case nbRefresh:
            m_table.refresh();
            break;
        default:
            break;
        }
    });
    // States are refreshed directly after the action as well as by any signal the table emits.
    updateButtons();
}

} // namespace shelvix::labels
