/*
 * Recreates a folder's Aliases.ini as an empty file only its owner can read and write, returning
 * the path.
 */
#include "common/BenchAlias.h"

#include <QFile>

namespace shelvix::bench {

QString newAliasFile(const QString& folder)
{
    QString path = folder + QStringLiteral("/Aliases.ini");
    QFile::remove(path);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.close();
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

} // namespace shelvix::bench
