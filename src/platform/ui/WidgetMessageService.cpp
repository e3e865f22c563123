#include "WidgetMessageService.h"

#include <QGuiApplication>
#include <QMessageBox>

#include <cstdio>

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
    const bool question = message.buttons == Buttons::YesNo;
    if (!canShowWindows()) {
        std::fprintf(stderr, "%s: %s\n", qUtf8Printable(message.title),
                     qUtf8Printable(message.text));
        return question ? Answer::No : Answer::Ok;
    }
    QMessageBox box(boxIcon(message.icon), message.title, message.text,
                    question ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok);
    const int chosen = box.exec();
    if (!question)
        return Answer::Ok;
    return chosen == QMessageBox::Yes ? Answer::Yes : Answer::No;
}
