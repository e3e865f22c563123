#pragma once

#include <QStringList>

namespace shelvix {

// shelvix-tool make-posdb --items N (--sqlite FILE [--replace] | --postgres CONNINFO | --mysql
// CONNINFO)
int makePosDb(const QStringList& arguments);

} // namespace shelvix
