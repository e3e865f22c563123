/*
 * Builds the error boxes' text and sends the boxes through the window's MessageService. Both boxes
 * carry the error icon and one OK button, and both pass their message through text for the full
 * stop.
 */
#include "platform/ui/StandardErrorBox.h"

#include "platform/errors/AppError.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/UiServices.h"

namespace shelvix::platform {

namespace StandardErrorBox {

QString text(const QString& message)
{
    // For example, "Disk full" becomes "Disk full.", while a message ending in '.', '!' or a space
    // is kept as it is, because those characters do not sort above the full stop.
    if (!message.isEmpty() && message.back() > QLatin1Char('.'))
        return message + QLatin1Char('.');
    return message;
}

void show(UiServices& ui, const QString& message)
{
    ui.messages.show({MessageService::Icon::Error, ui.applicationTitle, text(message),
                      MessageService::Buttons::Ok});
}

void showApplicationError(UiServices& ui, const std::exception& error)
{
    const auto* appError = dynamic_cast<const AppError*>(&error);
    const QString kind = appError ? appError->kind() : QStringLiteral("Exception");
    ui.messages.show({MessageService::Icon::Error, QStringLiteral("Application Error"),
                      QStringLiteral("%1: %2").arg(kind, text(QString::fromUtf8(error.what()))),
                      MessageService::Buttons::Ok});
}

} // namespace StandardErrorBox

} // namespace shelvix::platform
