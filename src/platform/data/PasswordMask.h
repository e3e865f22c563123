#pragma once

#include <QString>

namespace shelvix::platform {

// Hides a password that a database driver repeats in an error text. A driver repeats it only as
// the value of a connection string's password key ("PWD=...;", "password='...'"), so only there is
// it replaced: the same letters inside other words ("timeout expired" for the password "x") stay.
namespace PasswordMask {

QString masked(const QString& text, const QString& password);

} // namespace PasswordMask

} // namespace shelvix::platform
