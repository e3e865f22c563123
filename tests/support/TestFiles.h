#pragma once

#include "support/QtPrinters.h"

#include <QByteArray>
#include <QString>

namespace shelvix::test {

// Small file helpers for tests.
namespace TestFiles {

void write(const QString& path, const QByteArray& bytes);
QByteArray read(const QString& path);
// The folder that holds the built programs (shelvix, shelvix-tool).
QString binFolder();

} // namespace TestFiles

} // namespace shelvix::test
