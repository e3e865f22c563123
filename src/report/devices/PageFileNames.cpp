/*
 * Page 1 or below keeps the name asked for; later pages get "-N" before the last suffix, so
 * "a.tar.png" page 3 is "a.tar-3.png" and "labels" page 2 is "labels-2".
 */
#include "report/devices/PageFileNames.h"

#include <QFileInfo>

namespace shelvix::report {

namespace PageFileNames {

QString forPage(const QString& fileName, int pageNumber)
{
    if (pageNumber <= 1)
        return fileName;
    const QFileInfo info(fileName);
    const QString suffix = info.suffix();
    QString base = fileName;
    if (!suffix.isEmpty())
        base.chop(suffix.size() + 1);
    return base + QLatin1Char('-') + QString::number(pageNumber) +
           (suffix.isEmpty() ? QString() : QLatin1Char('.') + suffix);
}

} // namespace PageFileNames

} // namespace shelvix::report
