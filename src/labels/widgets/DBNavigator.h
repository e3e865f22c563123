#pragma once

#include "platform/ui/EventGuard.h"

#include <QWidget>
#include <array>

namespace shelvix::platform {
struct UiServices;
} // namespace shelvix::platform

class QToolButton;

namespace shelvix::labels {

class LabelDataSource;
class LabelTable;

// The record navigator DBNavigator1 over dsLabel: ten flat buttons — first, prior, next, last,
// insert, delete, edit, post, cancel, refresh — each enabled as the table's state allows.
// Delete asks "Delete record?" first. Errors show in the standard error box.
// The navigator is a tab stop: while it has the focus, one button is the focused one (shown
// raised), Left and Right move between the buttons, and Space or Enter presses the focused one.
class DBNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Button
    {
        nbFirst,
        nbPrior,
        nbNext,
        nbLast,
        nbInsert,
        nbDelete,
        nbEdit,
        nbPost,
        nbCancel,
        nbRefresh,
        ButtonCount
    };

    DBNavigator(LabelDataSource& source, platform::UiServices& ui, QWidget* parent = nullptr);

    QToolButton* button(Button which) const { return m_buttons[size_t(which)]; }
    // Does what a click on the button does.
    void BtnClick(Button which);
    // The button that Space or Enter presses while the navigator has the focus.
    Button focusedButton() const { return m_focused; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void updateButtons();
    void showFocusedButton();

    LabelTable& m_table;
    platform::UiServices& m_ui;
    platform::EventGuard m_guard;
    std::array<QToolButton*, ButtonCount> m_buttons{};
    Button m_focused = nbFirst;
};

} // namespace shelvix::labels
