/*
 * Turns a MessageService message into a QMessageBox: the icon becomes the box's icon, the button
 * set becomes OK, Yes/No or Yes/No/Cancel, and the clicked button becomes an Answer. When no
 * screen platform is available, the title and text go to standard error and the answer is given
 * without asking.
 */
#include "platform/ui/WidgetMessageService.h"

#include <QGuiApplication>
#include <QMessageBox>
#include <cstdio>

namespace shelvix::platform {

namespace {

bool canShowWindows()
{
    const QString platform = QGuiApplication::platformName();
    return platform != QLatin1String("offscreen") && platform != QLatin1String("minimal");
}

QMessageBox::Icon boxIcon(MessageService::Icon icon)
{
    switch (icon) {
    case MessageService::Icon::Error:
        return QMessageBox::Critical;
    case MessageService::Icon::Warning:
        return QMessageBox::Warning;
    case MessageService::Icon::Confirmation:
        return QMessageBox::Question;
    case MessageService::Icon::Information:
        break;
    }
    return QMessageBox::Information;
}

} // namespace

MessageService::Answer WidgetMessageService::show(const Message& message)
{
    // Every button set other than Ok is a question, and only YesNoCancel adds a Cancel button.
    const bool question = message.buttons != Buttons::Ok;
    const bool cancel = message.buttons == Buttons::YesNoCancel;
    if (!canShowWindows()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(message.title),
                     qUtf8Printable(message.text));
        // Without a screen nothing is thrown away unasked: a three-way question is cancelled.
        return cancel ? Answer::Cancel : question ? Answer::No : Answer::Ok;
    }
    QMessageBox::StandardButtons buttons = QMessageBox::Ok;
    if (question)
        buttons = QMessageBox::Yes | QMessageBox::No;
    if (cancel)
        buttons |= QMessageBox::Cancel;
    QMessageBox box(boxIcon(message.icon), message.title, message.text, buttons);
    const int chosen = box.exec();
    // For a plain message, the answer is Ok whatever exec returned.
    if (!question)
        return Answer::Ok;
    if (chosen == QMessageBox::Yes)
        return Answer::Yes;
    // Any result other than Yes or No, such as a click on Cancel, gives Cancel.
    return chosen == QMessageBox::No ? Answer::No : Answer::Cancel;
}

} // namespace shelvix::platform
