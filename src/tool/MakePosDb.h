#pragma once

#include <QStringList>

// shelvix-tool make-posdb --items N (--sqlite FILE [--replace] | --postgres CONNINFO | --mysql CONNINFO)
int makePosDb(const QStringList& arguments);
