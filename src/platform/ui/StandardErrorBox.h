#pragma once

#include <QString>
#include <exception>

namespace shelvix::platform {

struct UiServices;

// The application's standard error box: the error's message, with a full stop added when its last
// character has a higher code than the full stop, under the application title, with a stop icon
// and an OK button.
namespace StandardErrorBox {

QString text(const QString& message);
void show(UiServices& ui, const QString& message);

// The fatal box of a failed start-up, titled "Application Error", naming the kind of error and
// carrying its message.
void showApplicationError(UiServices& ui, const std::exception& error);

} // namespace StandardErrorBox

} // namespace shelvix::platform
