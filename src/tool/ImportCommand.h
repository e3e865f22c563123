#pragma once

#include <QStringList>

namespace shelvix {

// shelvix-tool import DIR: the shelf-file import of the program folder DIR, without a display.
int importShelfFile(const QStringList& arguments);

} // namespace shelvix
