#include "platform/ui/DropDownBox.h"

#include <QAbstractItemView>
#include <QKeyEvent>

namespace shelvix::platform {

DropDownBox::DropDownBox(QWidget* parent) : QComboBox(parent) {}

void DropDownBox::choose(int position)
{
    setCurrentIndex(position >= 0 && position < count() ? position : -1);
}

void DropDownBox::showPopup()
{
    if (count() == 0) {
        // An empty box opens no list, but the operator did open and close it: the close
        // handler runs as it does for any list.
        QMetaObject::invokeMethod(this, &DropDownBox::closedUp, Qt::QueuedConnection);
        return;
    }
    QComboBox::showPopup();
}

void DropDownBox::hidePopup()
{
    const bool wasOpen = view() && view()->isVisible();
    QComboBox::hidePopup();
    // Queued, so that the change made by the closing list (activated) is seen first.
    if (wasOpen)
        QMetaObject::invokeMethod(this, &DropDownBox::closedUp, Qt::QueuedConnection);
}

void DropDownBox::keyPressEvent(QKeyEvent* event)
{
    const QString typed = event->text();
    if (m_keyPress && !typed.isEmpty()) {
        QChar key = typed.front();
        m_keyPress(key);
        if (key.isNull()) {
            event->accept();
            return;
        }
    }
    QComboBox::keyPressEvent(event);
}

} // namespace shelvix::platform
