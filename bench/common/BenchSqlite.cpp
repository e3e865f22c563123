#include "common/BenchSqlite.h"

#include "tool/PosDatabaseMaker.h"

#include <QDate>
#include <QElapsedTimer>
#include <QFile>

namespace shelvix::bench {

double makeSqliteOnce(const QString& file, int items)
{
    if (QFile::exists(file))
        return 0;
    QElapsedTimer timer;
    timer.start();
    // Built under another name, so an interrupted run leaves no half database to reuse.
    PosDatabaseMaker::makeSqlite(file + QStringLiteral(".part"), items, QDate::currentDate(), true);
    QFile::rename(file + QStringLiteral(".part"), file);
    return timer.elapsed() / 1000.0;
}

} // namespace shelvix::bench
