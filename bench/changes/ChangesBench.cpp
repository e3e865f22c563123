// Re-labelling after price changes at a chain's scale: the time from starting
// "shelvix-tool changes DIR --since TODAY" to the label rows on the disk, on SQLite, PostgreSQL and
// MariaDB, with a stock master of N items of which make-posdb saved 1 % today with a new price
// (and another 1 % again at the same price, which must not be labelled), and the peak memory of
// the tool's process.
//
//   changes_bench [--items 1000000] [--backends sqlite,postgres,mariadb] [--runs 3] [--work DIR]
//
// Each run starts from an empty label table. The figure is the median of the runs; the goal is
// 3 s at 1,000,000 items with memory flat in the number of items.

#include "common/BenchAlias.h"
#include "common/BenchServer.h"
#include "common/BenchSqlite.h"
#include "labels/table/LabelTableLayout.h"
#include "platform/ini/IniFile.h"
#include "platform/paradox/ParadoxTable.h"

#include <QCoreApplication>
#include <QDate>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTextStream>
#include <algorithm>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <vector>

extern char** environ;

using namespace shelvix;

namespace {

QTextStream out(stdout);

struct Run
{
    double seconds = 0;
    long peakKb = 0;
    int exitCode = -1;
};

// Runs the program with its arguments and waits for it: its wall time and its own peak memory.
Run runChild(const QStringList& command)
{
    std::vector<QByteArray> bytes;
    for (const QString& word : command)
        bytes.push_back(QFile::encodeName(word));
    std::vector<char*> argv;
    for (QByteArray& word : bytes)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    Run run;
    QElapsedTimer timer;
    timer.start();
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
        return run;
    int status = 0;
    rusage usage{};
    if (wait4(pid, &status, 0, &usage) != pid)
        return run;
    run.seconds = timer.nsecsElapsed() / 1e9;
    run.peakKb = usage.ru_maxrss;
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

// A program folder whose alias names the backend's database of items; the POS database is made
// once per work folder.
QString prepare(const QString& tool, const QString& work, const QString& backend, int items,
                const bench::BenchServer::Server* server)
{
    QString folder = QStringLiteral("%1/%2-%3").arg(work, backend, QString::number(items));
    // A store's program folder as init lays it out, for store 0001 with a named label format.
    if (!QFileInfo::exists(folder + QStringLiteral("/Handix.ini")) &&
        runChild({tool, QStringLiteral("init"), folder}).exitCode != 0)
        qFatal("shelvix-tool init %s failed", qPrintable(folder));
    platform::IniFile(folder + QStringLiteral("/Register.ini"))
        .writeString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"),
                     QStringLiteral("0001"));
    platform::IniFile(folder + QStringLiteral("/Shelvix.ini"))
        .writeString(QStringLiteral("LABEL_FORMAT"), QStringLiteral("01"), QStringLiteral("Shelf"));
    if (backend == QLatin1String("sqlite")) {
        const QString file = QStringLiteral("%1/pos-%2.sqlite").arg(work).arg(items);
        if (const double seconds = bench::makeSqliteOnce(file, items))
            out << "  generated " << file << " in " << seconds << " s\n";
        platform::IniFile aliases(bench::newAliasFile(folder));
        aliases.writeString(QStringLiteral("QuarvoApp"), QStringLiteral("DRIVER"),
                            QStringLiteral("SQLITE"));
        aliases.writeString(QStringLiteral("QuarvoApp"), QStringLiteral("DATABASE"), file);
        aliases.writeString(QStringLiteral("QuarvoApp"), QStringLiteral("PASSWORD"),
                            QStringLiteral("quodvelin"));
    } else {
        bench::BenchServer::makeDatabase(*server, QStringLiteral("changes_%1").arg(items), items,
                                         folder, out);
    }
    out.flush();
    return folder;
}

qint64 labelRows(const QString& table)
{
    return platform::ParadoxTable(table).rowCount();
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    int items = 1000000;
    int runs = 3;
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgres"),
                         QStringLiteral("mariadb")};
    QString work = QDir::currentPath() + QStringLiteral("/changes-bench");
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--items"))
            items = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--backends"))
            backends = args[i + 1].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--runs"))
            runs = std::max(1, args[i + 1].toInt());
        else if (args[i] == QLatin1String("--work"))
            work = args[i + 1];
    }
    QDir().mkpath(work);
    const QString tool = QCoreApplication::applicationDirPath() + QStringLiteral("/shelvix-tool");
    const QString today = QDate::currentDate().toString(Qt::ISODate);
    out << "changes_bench --items " << items << " --backends " << backends.join(',') << " --runs "
        << runs << " --work " << work << "\n";
    out << "backend   items      labels  seconds (median of " << runs << ")  peak memory\n";
    out.flush();

    const bench::BenchServer::Servers servers(work, backends);
    for (const QString& backend : backends) {
        const QString folder = prepare(tool, work, backend, items, servers.of(backend));
        const QString table = folder + QStringLiteral("/Labels/Shelvix.DB");
        std::vector<double> seconds;
        long peakKb = 0;
        int written = 0;
        for (int i = 0; i < runs; ++i) {
            QFile::remove(table);
            labels::LabelTableLayout::create(table);
            const Run run = runChild(
                {tool, QStringLiteral("changes"), folder, QStringLiteral("--since"), today});
            if (run.exitCode != 0)
                qFatal("shelvix-tool changes failed on %s", qPrintable(backend));
            seconds.push_back(run.seconds);
            peakKb = std::max(peakKb, run.peakKb);
            written = static_cast<int>(labelRows(table));
        }
        std::sort(seconds.begin(), seconds.end());
        out << QStringLiteral("%1 %2 %3  %4 s  %5 MB\n")
                   .arg(backend, -8)
                   .arg(items, 9)
                   .arg(written, 9)
                   .arg(seconds[seconds.size() / 2], 0, 'f', 2)
                   .arg(peakKb / 1024.0, 0, 'f', 1);
        out.flush();
    }
    return 0;
}
