/*
 * Keeps each radio button in two places: in m_buttons in item order, and in an exclusive
 * QButtonGroup under an id equal to its position. The group's checked id is therefore the item
 * index, or -1 when none is checked. Each added item lays out all the buttons again.
 */
#include "platform/ui/RadioGroup.h"

#include <QButtonGroup>
#include <QRadioButton>

namespace shelvix::platform {

RadioGroup::RadioGroup(const QString& caption, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this))
{
    m_group->setExclusive(true);
}

void RadioGroup::clearItems()
{
    for (QRadioButton* button : m_buttons) {
        m_group->removeButton(button);
        delete button;
    }
    m_buttons.clear();
}

void RadioGroup::addItem(const QString& text)
{
    auto* button = new QRadioButton(text, this);
    m_group->addButton(button, int(m_buttons.size()));
    m_buttons.append(button);
    button->show();
    layoutItems();
}

int RadioGroup::count() const
{
    return int(m_buttons.size());
}

QString RadioGroup::itemText(int index) const
{
    return index >= 0 && index < count() ? m_buttons[index]->text() : QString();
}

int RadioGroup::itemIndex() const
{
    return m_group->checkedId();
}

void RadioGroup::setItemIndex(int index)
{
    if (index >= 0 && index < count()) {
        m_buttons[index]->setChecked(true);
        return;
    }
    // No item chosen: an exclusive group cannot uncheck its last button directly.
    m_group->setExclusive(false);
    for (QRadioButton* button : m_buttons)
        button->setChecked(false);
    m_group->setExclusive(true);
}

void RadioGroup::layoutItems()
{
    // Items stacked below the caption, as many as the frame holds.
    const int top = fontMetrics().height() + 2;
    // Rows share the height below the caption but stay at least 17 pixels apart: a 100-pixel frame
    // with a 14-pixel font line has top 16, and 4 items get a step of max(17, 80 / 4) = 20.
    const int step =
        m_buttons.isEmpty() ? 0 : qMax(17, (height() - top - 4) / int(m_buttons.size()));
    for (int i = 0; i < m_buttons.size(); ++i)
        m_buttons[i]->setGeometry(8, top + i * step, width() - 16, 17);
}

} // namespace shelvix::platform
