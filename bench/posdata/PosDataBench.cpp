// Start-up and find latency of the POS master data, on SQLite, PostgreSQL and MariaDB, with a small
// and a large stock master.
//
//   posdata_bench [--items 1000,1000000] [--backends sqlite,postgres,mariadb] [--finds 2000]
//   [--work DIR]
//
// For each database it prints the time from connecting to ready (connection, tables and the
// scan-code query open, price levels loaded into the price-level box) and the peak memory of a
// fresh process doing only that, then the p50 and p99 of finds by every key kind. PostgreSQL and
// MariaDB servers are started for the run (tests/support/postgres-start, mariadb-start) and
// stopped afterwards.
// Generated SQLite databases are kept in the work folder and reused.
//
// It also measures, as a baseline, what opening the scan-code query the plain way costs: the
// whole result fetched (the drivers' default) and a forward-only query (PostgreSQL's single-row
// mode), against the paged opening the program uses.

#include "common/BenchAlias.h"
#include "common/BenchServer.h"
#include "common/BenchSqlite.h"
#include "labels/pos/PosMasterData.h"
#include "labels/pos/PosTableFields.h"
#include "labels/widgets/PriceLevelLookupBox.h"
#include "platform/ini/IniFile.h"
#include "tool/PosDatabaseMaker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace shelvix;

namespace {

// Shared stdout stream for the parent's report; it is flushed where progress should show before
// child processes or long steps run. The child modes write their one result line with printf
// instead.
QTextStream out(stdout);

// Reads one entry of the Linux /proc/self/status file in kB: for key "VmHWM:" and the line "VmHWM:
// 123456 kB" it cuts off the key, trims to "123456 kB" and keeps the first word, 123456. Returns
// -1 when the file cannot be read or no line starts with key. Key must include the colon, or the
// number will not parse.
long memoryKb(const char* key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(qstrlen(key)).trimmed().split(' ').front().toLong();
    }
    return -1;
}

using bench::BenchServer::Server;

// Writes every key and value into the section QuarvoApp of the alias file that bench::newAliasFile
// gives for folder.
void writeAlias(const QString& folder, const QMap<QString, QString>& keys)
{
    platform::IniFile aliases(bench::newAliasFile(folder));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        aliases.writeString(QStringLiteral("QuarvoApp"), it.key(), it.value());
}

// Lays out a program folder for backend with items; returns it.
QString prepare(const QString& work, const QString& backend, int items, const Server* server)
{
    // One folder per backend and size: for example, work /w, sqlite and 1000 items give
    // /w/sqlite-1000. mkpath leaves an existing folder as it is.
    QString folder = QStringLiteral("%1/%2-%3").arg(work, backend, QString::number(items));
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    if (backend == QLatin1String("sqlite")) {
        const QString file = folder + QStringLiteral("/pos.sqlite");
        // makeSqliteOnce returns seconds; only a nonzero return, the time spent generating, is
        // reported.
        if (const double seconds = bench::makeSqliteOnce(file, items))
            out << "  generated " << file << " in " << seconds << " s\n";
        // The alias gives the driver and pos.sqlite as the database, the file made just above in
        // folder.
        writeAlias(folder, {{QStringLiteral("DRIVER"), QStringLiteral("SQLITE")},
                            {QStringLiteral("DATABASE"), QStringLiteral("pos.sqlite")},
                            {QStringLiteral("PASSWORD"), QStringLiteral("quodvelin")}});
    } else {
        // Server backends get a database named after the size, for example bench_1000. Server is
        // dereferenced here, so it must be non-null for these backends.
        bench::BenchServer::makeDatabase(*server, QStringLiteral("bench_%1").arg(items), items,
                                         folder, out);
    }
    // Flushed so progress shows before the timed child processes start.
    out.flush();
    return folder;
}

// Child process: connect to ready once; prints "<ms> <peak kB> <base kB>".
int readyOnce(const QString& folder)
{
    // Resident memory before anything is connected; the parent reports peak minus this as the cost
    // of getting ready.
    const long base = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    // Timed steps up to ready: open the master data, load the price levels into the box, then set
    // the box text to the M_CODE of the current price-level row.
    labels::PosMasterData data(folder);
    data.open();
    labels::PriceLevelLookupBox box;
    box.loadFrom(data.tblPriceLevel);
    box.setText(data.tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")));
    const double ms = timer.nsecsElapsed() / 1e6;
    // Exactly three space-separated numbers, such as "12.34 56789 40000"; medianChild rejects any
    // other shape. VmHWM is the process's peak resident memory.
    std::printf("%.2f %ld %ld\n", ms, memoryKb("VmHWM:"), base);
    return 0;
}

// Child process: the scan-code query opened the plain way; prints "<ms> <peak kB> <base kB>".
int plainQueryOnce(const QString& folder, bool forwardOnly)
{
    labels::PosMasterData data(folder);
    // Only the connection is opened, not the tables. Both the memory base and the timer start
    // after it, so the sample covers the scan-code query alone.
    data.Database1.open();
    const long base = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(data.Database1.database());
    // True for the mode "forward"; "all" leaves the default, in which the whole result is fetched.
    query.setForwardOnly(forwardOnly);
    // The scan query lines are joined into one statement, with table names put into the server's
    // form by withServerTableNames.
    const QString text = data.Database1.withServerTableNames(
        labels::PosTableFields::initialScanQuery().join(QLatin1Char('\n')));
    // A failed query or an empty result ends the child through qFatal, and the parent then reports
    // a failed child.
    if (!query.exec(text) || !query.next())
        qFatal("scan query: %s", qPrintable(query.lastError().text()));
    // The connection must be free for the next find: a forward-only result is drained here.
    query.finish();
    // A second statement on the same connection is part of the timing, so the cost of freeing the
    // connection is counted.
    QSqlQuery next(data.Database1.database());
    next.exec(QStringLiteral("SELECT 1"));
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("%.2f %ld %ld\n", ms, memoryKb("VmHWM:"), base);
    return 0;
}

// One child's result: its time in ms, its peak resident memory and its resident memory before the
// measured steps, both in kB.
struct Sample
{
    double ms = 0;
    long peakKb = 0;
    long baseKb = 0;
};

// Runs this same executable with arguments runs times, one after another and with no time limit,
// and returns the sample with the median time. With 3 runs that is the second fastest; with 1 run
// it is the only one. The memory figures travel with the chosen sample and are not medians of
// their own. A child with a nonzero exit, or with output that is not three numbers, is fatal.
Sample medianChild(const QStringList& arguments, int runs = 3)
{
    std::vector<Sample> samples;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || parts.size() != 3)
            qFatal("child %s failed: %s", qPrintable(arguments.join(' ')),
                   child.readAllStandardError().constData());
        samples.push_back({parts[0].toDouble(), parts[1].toLong(), parts[2].toLong()});
    }
    std::sort(samples.begin(), samples.end(),
              [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    // size / 2 is the middle for odd counts and the upper of the two middles for even counts.
    return samples[samples.size() / 2];
}

// One prepared database of a backend: its item count, its program folder and its open master data.
struct Database
{
    int items = 0;
    QString folder;
    // Null while start-up is measured; findLatencies opens it and resets it when done.
    std::unique_ptr<labels::PosMasterData> data;
};

// Finds of every key kind; the databases take turns find by find, so that both see the same
// load of the machine.
void findLatencies(std::vector<Database>& databases, int finds)
{
    namespace M = PosDatabaseMaker;
    // The fixed seed gives every run of the benchmark the same key sequence. The one generator is
    // shared by all kinds and databases, so each database still draws different keys.
    QRandomGenerator random(42);
    for (Database& db : databases) {
        db.data = std::make_unique<labels::PosMasterData>(db.folder);
        db.data->open();
    }
    // A random item number from 1 to items, redrawn when it equals M::BlankLinkItem. For example,
    // items 1000 gives bounded(1000) in 0..999, so n is in 1..1000.
    auto item = [&](int items) {
        int n = 0;
        do
            n = 1 + int(random.bounded(items));
        while (n == M::BlankLinkItem);
        return n;
    };
    using Find = std::function<bool(labels::PosMasterData&, int)>;
    // Each kind returns true when the find gives the expected answer; a false return counts as a
    // miss.
    const struct
    {
        const char* name;
        Find find;
    } kinds[] = {
        {"tblPLU by M_PLUCODE",
         [&](labels::PosMasterData& d, int items) {
             return d.tblPLU.locate(QStringLiteral("M_PLUCODE"), M::pluCode(item(items)));
         }},
        {"tblPLU by M_ALU",
         [&](labels::PosMasterData& d, int items) {
             return d.tblPLU.locate(QStringLiteral("M_ALU"), M::aluCode(item(items)));
         }},
        {"tblPLU by M_BARCODE",
         [&](labels::PosMasterData& d, int items) {
             return d.tblPLU.locate(QStringLiteral("M_BARCODE"), M::barcode(item(items)));
         }},
        {"tblPLU by M_PLULINKID",
         [&](labels::PosMasterData& d, int items) {
             return d.tblPLU.locate(QStringLiteral("M_PLULINKID"), M::linkId(item(items)));
         }},
        {"tblPLUPrice by M_PLULINKID",
         [&](labels::PosMasterData& d, int items) {
             return d.tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), M::linkId(item(items)));
         }},
        {"tblPLUPrice by link id + level",
         [&](labels::PosMasterData& d, int items) {
             return d.tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), M::linkId(item(items)),
                                         QStringLiteral("M_LEVEL"), QStringLiteral("1"));
         }},
        {"tblPLUbarcode by M_BARCODE",
         [&](labels::PosMasterData& d, int items) {
             // Item numbers here are multiples of four, from 4 to 4 * max(1, items / 4): for 1000
             // items, 4 to 1000 in steps of 4. They are drawn directly, without item()'s
             // BlankLinkItem check.
             return d.tblPLUbarcode.locate(
                 QStringLiteral("M_BARCODE"),
                 M::extraBarcode(4 * (1 + int(random.bounded(std::max(1, items / 4)))), 0));
         }},
        {"tblPLU, code not found",
         [&](labels::PosMasterData& d, int items) {
             // The code is never in the table, so success here means that locate found nothing.
             return !d.tblPLU.locate(QStringLiteral("M_PLUCODE"),
                                     QStringLiteral("NOPE-%1").arg(item(items)));
         }},
    };
    // A negative field width left-aligns, padding the kind names to 32 columns.
    out << QStringLiteral("    %1").arg(QStringLiteral("find (ms)"), -32);
    for (const Database& db : databases)
        out << QStringLiteral("  %1 items: p50    p99   ").arg(db.items, 8);
    out << "\n";
    for (const auto& kind : kinds) {
        std::vector<std::vector<double>> times(databases.size());
        int misses = 0;
        // There are 50 extra rounds of warm-up; they are not timed, but their misses still count.
        // In each round every database runs one find before the next round starts.
        for (int i = 0; i < finds + 50; ++i) {
            for (size_t d = 0; d < databases.size(); ++d) {
                QElapsedTimer timer;
                timer.start();
                // misses sums over all databases for this kind.
                if (!kind.find(*databases[d].data, databases[d].items))
                    ++misses;
                if (i >= 50) // after a warm-up
                    times[d].push_back(timer.nsecsElapsed() / 1e6);
            }
        }
        out << QStringLiteral("    %1").arg(QLatin1String(kind.name), -32);
        for (std::vector<double>& t : times) {
            // After sorting, p50 is at size / 2 and p99 at size * 99 / 100: indices 1000 and 1980
            // for 2000 finds.
            std::sort(t.begin(), t.end());
            out << QStringLiteral("  %1 %2      ")
                       .arg(t[t.size() / 2], 13, 'f', 3)
                       .arg(t[t.size() * 99 / 100], 6, 'f', 3);
        }
        if (misses)
            out << "  (" << misses << " unexpected results)";
        out << "\n";
    }
    // Closes the master data before the next backend is prepared.
    for (Database& db : databases)
        db.data.reset();
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    // Set before QApplication is built, so no display is needed in the parent or in any child.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // QApplication rather than QCoreApplication, since the ready child builds PriceLevelLookupBox
    // from labels/widgets.
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    // Child modes are checked before any option parsing, so a child never starts servers: "--ready
    // FOLDER" and "--plain-query FOLDER MODE". Any mode other than "forward" means the whole
    // result.
    if (args.size() == 2 && args[0] == QLatin1String("--ready"))
        return readyOnce(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("--plain-query"))
        return plainQueryOnce(args[1], args[2] == QLatin1String("forward"));

    QStringList itemCounts{QStringLiteral("1000"), QStringLiteral("1000000")};
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgres"),
                         QStringLiteral("mariadb")};
    int finds = 2000;
    QString work = QDir::currentPath() + QStringLiteral("/posdata-bench");
    // Options come as name and value pairs. An unknown name is skipped together with its value,
    // and a trailing name without a value is ignored. A non-numeric --finds gives 0.
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--items"))
            itemCounts = args[i + 1].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--backends"))
            backends = args[i + 1].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--finds"))
            finds = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--work"))
            work = args[i + 1];
    }
    QDir().mkpath(work);
    out << "posdata_bench --items " << itemCounts.join(',') << " --backends " << backends.join(',')
        << " --finds " << finds << " --work " << work << "\n";

    // The servers for the chosen backends live until main returns; servers.of gives the one for a
    // backend.
    const bench::BenchServer::Servers servers(work, backends);

    // For each backend all sizes are prepared first, so the start-up and find measurements can
    // take turns across them.
    for (const QString& backend : backends) {
        std::vector<Database> databases;
        for (const QString& count : itemCounts) {
            out << backend << ", " << count << " items\n";
            out.flush();
            // A count that is not a number gives 0 items.
            databases.push_back({count.toInt(),
                                 prepare(work, backend, count.toInt(), servers.of(backend)),
                                 nullptr});
        }
        // Start-up: five fresh processes per database, taking turns; the median.
        std::vector<std::vector<Sample>> runs(databases.size());
        // Five rounds, each with one fresh child per database, alternating between databases; runs
        // 1 makes medianChild return that single sample.
        for (int run = 0; run < 5; ++run) {
            for (size_t d = 0; d < databases.size(); ++d)
                runs[d].push_back(medianChild({QStringLiteral("--ready"), databases[d].folder}, 1));
        }
        for (size_t d = 0; d < databases.size(); ++d) {
            std::sort(runs[d].begin(), runs[d].end(),
                      [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
            // After the five samples are sorted by time, index 2 is the median.
            const Sample& ready = runs[d][2];
            // kB are divided by 1024 to give MB; the second figure is peak minus the resident
            // memory before connecting.
            out << QStringLiteral("  %1 %2 items: connect to ready %3 ms, peak memory %4 MB (%5 MB "
                                  "over the process before connecting)\n")
                       .arg(backend)
                       .arg(databases[d].items)
                       .arg(ready.ms, 0, 'f', 1)
                       .arg(ready.peakKb / 1024.0, 0, 'f', 1)
                       .arg((ready.peakKb - ready.baseKb) / 1024.0, 0, 'f', 1);
            // Two baselines per database, one child each: "all" fetches the whole result and
            // "forward" runs forward-only.
            for (const char* mode : {"all", "forward"}) {
                const Sample plain = medianChild(
                    {QStringLiteral("--plain-query"), databases[d].folder, QLatin1String(mode)}, 1);
                out << QStringLiteral(
                           "      baseline: scan-code query opened plainly (%1) %2 ms, +%3 MB\n")
                           .arg(QLatin1String(qstrcmp(mode, "all") == 0 ? "whole result"
                                                                        : "forward-only"))
                           .arg(plain.ms, 0, 'f', 1)
                           .arg((plain.peakKb - plain.baseKb) / 1024.0, 0, 'f', 1);
            }
        }
        out.flush();
        // Finds run in this process, after all the start-up children have finished.
        findLatencies(databases, finds);
    }
    return 0;
}
