#pragma once

#include <QString>

namespace shelvix::platform {

struct DatabaseAlias;

// The password "shelvix-tool init" writes into a new alias file. It is no password: it stands for
// "not set yet", and an alias that still holds it is refused before any connection is tried.
namespace UnsetPassword {

inline constexpr const char* Placeholder = "<not set: replace with the POS database password>";

bool isPlaceholder(const QString& password);

// Throws DatabaseError naming the alias file and what to change when the alias's password is
// still the placeholder.
void refusePlaceholder(const DatabaseAlias& alias);

} // namespace UnsetPassword

} // namespace shelvix::platform
