// Start-up and find latency of the POS master data, on SQLite and on PostgreSQL, with a small
// and a large stock master.
//
//   posdata_bench [--items 1000,1000000] [--backends sqlite,postgres] [--finds 2000] [--work DIR]
//
// For each database it prints the time from connecting to ready (connection, tables and the
// scan-code query open, price levels loaded into the price-level box) and the peak memory of a
// fresh process doing only that, then the p50 and p99 of finds by every key kind. A PostgreSQL
// server is started for the run (tests/support/postgres-start) and stopped afterwards.
// Generated SQLite databases are kept in the work folder and reused.
//
// It also measures, as a baseline, what opening the scan-code query the plain way costs: the
// whole result fetched (the drivers' default) and a forward-only query (PostgreSQL's single-row
// mode), against the paged opening the program uses.

#include "IniFile.h"
#include "PosDatabaseMaker.h"
#include "PosMasterData.h"
#include "PosTableFields.h"
#include "PriceLevelLookupBox.h"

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
#include <vector>

namespace {

QTextStream out(stdout);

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

struct Server
{
    QString stateDir;
    int port = 0;
    QString socket;
};

void runAdmin(const Server& server, const QString& database, const QString& sql)
{
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), QStringLiteral("admin"));
        db.setHostName(server.socket);
        db.setPort(server.port);
        db.setDatabaseName(database);
        db.setUserName(QStringLiteral("postgres"));
        if (!db.open())
            qFatal("admin connection: %s", qPrintable(db.lastError().text()));
        QSqlQuery query(db);
        if (!query.exec(sql))
            qFatal("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("admin"));
}

Server startServer(const QString& work)
{
    Server server;
    server.stateDir = work + QStringLiteral("/postgres");
    const int code = QProcess::execute(QStringLiteral(SHELVIX_SOURCE_DIR "/tests/support/postgres-start"),
                                       {server.stateDir});
    if (code != 0)
        qFatal("the PostgreSQL server did not start");
    QFile state(server.stateDir + QStringLiteral("/postgres.env"));
    state.open(QIODevice::ReadOnly);
    for (const QByteArray& line : state.readAll().split('\n')) {
        if (line.startsWith("PORT="))
            server.port = line.mid(5).toInt();
        if (line.startsWith("SOCKET="))
            server.socket = QString::fromUtf8(line.mid(7));
    }
    return server;
}

void writeAlias(const QString& folder, const QMap<QString, QString>& keys)
{
    QFile::remove(folder + QStringLiteral("/Aliases.ini"));
    IniFile aliases(folder + QStringLiteral("/Aliases.ini"));
    for (auto it = keys.cbegin(); it != keys.cend(); ++it)
        aliases.writeString(QStringLiteral("QuarvoApp"), it.key(), it.value());
}

// Lays out a program folder for backend with items; returns it.
QString prepare(const QString& work, const QString& backend, int items, const Server* server)
{
    const QString folder = QStringLiteral("%1/%2-%3").arg(work, backend).arg(items);
    QDir().mkpath(folder);
    QElapsedTimer timer;
    timer.start();
    if (backend == QLatin1String("sqlite")) {
        const QString file = folder + QStringLiteral("/pos.sqlite");
        if (!QFile::exists(file)) {
            PosDatabaseMaker::makeSqlite(file + QStringLiteral(".part"), items, QDate::currentDate(), true);
            QFile::rename(file + QStringLiteral(".part"), file);
            out << "  generated " << file << " in " << timer.elapsed() / 1000.0 << " s\n";
        }
        writeAlias(folder, {{QStringLiteral("DRIVER"), QStringLiteral("SQLITE")},
                            {QStringLiteral("DATABASE"), QStringLiteral("pos.sqlite")},
                            {QStringLiteral("PASSWORD"), QStringLiteral("quodvelin")}});
    } else {
        const QString name = QStringLiteral("bench_%1").arg(items);
        runAdmin(*server, QStringLiteral("postgres"),
                 QStringLiteral("CREATE DATABASE %1 OWNER \"KZTDBA\"").arg(name));
        PosDatabaseMaker::makePostgres(QStringLiteral("host=127.0.0.1 port=%1 dbname=%2 user=KZTDBA password=quodvelin")
                                           .arg(server->port)
                                           .arg(name),
                                       items, QDate::currentDate());
        out << "  generated PostgreSQL database " << name << " in " << timer.elapsed() / 1000.0 << " s\n";
        // Let the server settle after the bulk load (statistics, visibility map, dirty pages), as
        // a store's database would be.
        runAdmin(*server, name, QStringLiteral("VACUUM ANALYZE"));
        runAdmin(*server, name, QStringLiteral("CHECKPOINT"));
        writeAlias(folder, {{QStringLiteral("DRIVER"), QStringLiteral("POSTGRESQL")},
                            {QStringLiteral("DATABASE"), name},
                            {QStringLiteral("HOST"), QStringLiteral("127.0.0.1")},
                            {QStringLiteral("PORT"), QString::number(server->port)},
                            {QStringLiteral("PASSWORD"), QStringLiteral("quodvelin")}});
    }
    out.flush();
    return folder;
}

// Child process: connect to ready once; prints "<ms> <peak kB> <base kB>".
int readyOnce(const QString& folder)
{
    const long base = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    PosMasterData data(folder);
    data.open();
    PriceLevelLookupBox box;
    box.loadFrom(data.tblPriceLevel);
    box.setText(data.tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")));
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("%.2f %ld %ld\n", ms, memoryKb("VmHWM:"), base);
    return 0;
}

// Child process: the scan-code query opened the plain way; prints "<ms> <peak kB> <base kB>".
int plainQueryOnce(const QString& folder, bool forwardOnly)
{
    PosMasterData data(folder);
    data.Database1.open();
    const long base = memoryKb("VmRSS:");
    QElapsedTimer timer;
    timer.start();
    QSqlQuery query(data.Database1.database());
    query.setForwardOnly(forwardOnly);
    if (!query.exec(PosTableFields::initialScanQuery().join(QLatin1Char('\n'))) || !query.next())
        qFatal("scan query: %s", qPrintable(query.lastError().text()));
    // The connection must be free for the next find: a forward-only result is drained here.
    query.finish();
    QSqlQuery next(data.Database1.database());
    next.exec(QStringLiteral("SELECT 1"));
    const double ms = timer.nsecsElapsed() / 1e6;
    std::printf("%.2f %ld %ld\n", ms, memoryKb("VmHWM:"), base);
    return 0;
}

struct Sample
{
    double ms = 0;
    long peakKb = 0;
    long baseKb = 0;
};

Sample medianChild(const QStringList& arguments, int runs = 3)
{
    std::vector<Sample> samples;
    for (int i = 0; i < runs; ++i) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), arguments);
        child.waitForFinished(-1);
        const QList<QByteArray> parts = child.readAllStandardOutput().trimmed().split(' ');
        if (child.exitCode() != 0 || parts.size() != 3)
            qFatal("child %s failed: %s", qPrintable(arguments.join(' ')), child.readAllStandardError().constData());
        samples.push_back({parts[0].toDouble(), parts[1].toLong(), parts[2].toLong()});
    }
    std::sort(samples.begin(), samples.end(), [](const Sample& a, const Sample& b) { return a.ms < b.ms; });
    return samples[samples.size() / 2];
}

void findLatencies(const QString& folder, int items, int finds)
{
    namespace M = PosDatabaseMaker;
    PosMasterData data(folder);
    data.open();
    QRandomGenerator random(42);
    auto item = [&] {
        int n = 0;
        do
            n = 1 + int(random.bounded(items));
        while (n == M::BlankLinkItem);
        return n;
    };
    auto itemWithBarcodes = [&] { return 4 * (1 + int(random.bounded(std::max(1, items / 4)))); };
    const struct
    {
        const char* name;
        std::function<bool()> find;
    } kinds[] = {
        {"tblPLU by M_PLUCODE", [&] { return data.tblPLU.locate(QStringLiteral("M_PLUCODE"), M::pluCode(item())); }},
        {"tblPLU by M_ALU", [&] { return data.tblPLU.locate(QStringLiteral("M_ALU"), M::aluCode(item())); }},
        {"tblPLU by M_BARCODE", [&] { return data.tblPLU.locate(QStringLiteral("M_BARCODE"), M::barcode(item())); }},
        {"tblPLU by M_PLULINKID", [&] { return data.tblPLU.locate(QStringLiteral("M_PLULINKID"), M::linkId(item())); }},
        {"tblPLUPrice by M_PLULINKID", [&] { return data.tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), M::linkId(item())); }},
        {"tblPLUPrice by link id + level",
         [&] { return data.tblPLUPrice.locate(QStringLiteral("M_PLULINKID"), M::linkId(item()), QStringLiteral("M_LEVEL"), QStringLiteral("1")); }},
        {"tblPLUbarcode by M_BARCODE",
         [&] { return data.tblPLUbarcode.locate(QStringLiteral("M_BARCODE"), M::extraBarcode(itemWithBarcodes(), 0)); }},
        {"tblPLU, code not found", [&] { return !data.tblPLU.locate(QStringLiteral("M_PLUCODE"), QStringLiteral("NOPE-%1").arg(item())); }},
    };
    for (const auto& kind : kinds) {
        for (int i = 0; i < 50; ++i)
            kind.find();
        std::vector<double> times;
        times.reserve(finds);
        int misses = 0;
        for (int i = 0; i < finds; ++i) {
            QElapsedTimer timer;
            timer.start();
            if (!kind.find())
                ++misses;
            times.push_back(timer.nsecsElapsed() / 1e6);
        }
        std::sort(times.begin(), times.end());
        out << QStringLiteral("    %1 p50 %2 ms  p99 %3 ms%4\n")
                   .arg(QLatin1String(kind.name), -32)
                   .arg(times[times.size() / 2], 0, 'f', 3)
                   .arg(times[times.size() * 99 / 100], 0, 'f', 3)
                   .arg(misses ? QStringLiteral("  (%1 unexpected results)").arg(misses) : QString());
    }
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("--ready"))
        return readyOnce(args[1]);
    if (args.size() == 3 && args[0] == QLatin1String("--plain-query"))
        return plainQueryOnce(args[1], args[2] == QLatin1String("forward"));

    QStringList itemCounts{QStringLiteral("1000"), QStringLiteral("1000000")};
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgres")};
    int finds = 2000;
    QString work = QDir::currentPath() + QStringLiteral("/posdata-bench");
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

    std::unique_ptr<Server> server;
    if (backends.contains(QStringLiteral("postgres")))
        server = std::make_unique<Server>(startServer(work));

    for (const QString& backend : backends) {
        for (const QString& count : itemCounts) {
            const int items = count.toInt();
            out << backend << ", " << items << " items\n";
            out.flush();
            const QString folder = prepare(work, backend, items, server.get());
            const Sample ready = medianChild({QStringLiteral("--ready"), folder}, 5);
            out << QStringLiteral("    connect to ready %1 ms, peak memory %2 MB (%3 MB over the process before connecting)\n")
                       .arg(ready.ms, 0, 'f', 1)
                       .arg(ready.peakKb / 1024.0, 0, 'f', 1)
                       .arg((ready.peakKb - ready.baseKb) / 1024.0, 0, 'f', 1);
            for (const char* mode : {"all", "forward"}) {
                const Sample plain = medianChild({QStringLiteral("--plain-query"), folder, QLatin1String(mode)}, 1);
                out << QStringLiteral("    baseline: scan-code query opened plainly (%1) %2 ms, +%3 MB\n")
                           .arg(QLatin1String(qstrcmp(mode, "all") == 0 ? "whole result" : "forward-only"))
                           .arg(plain.ms, 0, 'f', 1)
                           .arg((plain.peakKb - plain.baseKb) / 1024.0, 0, 'f', 1);
            }
            out.flush();
            findLatencies(folder, items, finds);
        }
    }
    if (server)
        QProcess::execute(QStringLiteral(SHELVIX_SOURCE_DIR "/tests/support/postgres-stop"), {server->stateDir});
    return 0;
}
