/*
 * Test file helpers. write truncates and throws when the file cannot be opened or not every byte
 * is written. read returns an empty array for a file it cannot open, the same as for an empty
 * file. binFolder is fixed at compile time.
 */
#include "support/TestFiles.h"

#include <QFile>
#include <stdexcept>

namespace shelvix::test {

namespace TestFiles {

void write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
        throw std::runtime_error("cannot write test file " + path.toStdString());
}

QByteArray read(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QString binFolder()
{
    return QStringLiteral(SHELVIX_BIN_DIR);
}

} // namespace TestFiles

} // namespace shelvix::test
