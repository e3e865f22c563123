// Scan entry and the shelf-file import against a large stock master, on SQLite, PostgreSQL and
// MariaDB.
//
//   scanentry_bench [--items 1000000] [--backends sqlite,postgres,mariadb] [--scans 1000]
//                   [--lines 10000] [--work DIR]
//
// Runs the real main window (offscreen). Scan: the time from the Enter key reaching the entry
// box to the handler's return, when the row is posted and on disk (every post is flushed to the
// disk); p50 and p99 over random items, first on an empty label list and again with the
// imported rows in it. As a baseline, the same append and post of a row with no lookup. Import:
// BitBtn1Click on a Shelf.TXT of --lines lines, one label each (2% of the codes unknown), in rows
// per second. PostgreSQL and MariaDB servers are started for the run and stopped afterwards;
// generated SQLite databases are kept in the work folder and reused.

#include "common/BenchAlias.h"
#include "common/BenchServer.h"
#include "common/BenchSqlite.h"
#include "labels/shelf/ShelfFile.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/JobProgress.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiServices.h"
#include "shell/frm_MainMenu.h"
#include "tool/PosDatabaseMaker.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QProcess>
#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <ctime>
#include <map>
#include <memory>
#include <vector>

using namespace shelvix;

namespace {

QTextStream out(stdout);

class CountingMessages : public platform::MessageService
{
public:
    Answer show(const Message&) override
    {
        ++shown;
        return Answer::Ok;
    }
    int shown = 0;
};

class NoModals : public platform::ModalRunner
{
public:
    int exec(QDialog&) override { return 0; }
    std::unique_ptr<platform::JobProgress> startProgress(const QString&, QWidget*) override
    {
        return nullptr;
    }
};

using bench::BenchServer::Server;

// A program folder with the POS database, the settings (code kind PLU Code) and an empty label
// table.
QString prepare(const QString& work, const QString& backend, int items, const Server* server)
{
    QString folder = QStringLiteral("%1/%2-%3").arg(work, backend, QString::number(items));
    QDir().mkpath(folder + QStringLiteral("/Labels"));
    platform::IniFile aliases(bench::newAliasFile(folder));
    const QString alias = QStringLiteral("QuarvoApp");
    QElapsedTimer timer;
    timer.start();
    if (backend == QLatin1String("sqlite")) {
        const QString file = folder + QStringLiteral("/pos.sqlite");
        if (const double seconds = bench::makeSqliteOnce(file, items))
            out << "  generated " << file << " in " << seconds << " s\n";
        aliases.writeString(alias, QStringLiteral("DRIVER"), QStringLiteral("SQLITE"));
        aliases.writeString(alias, QStringLiteral("DATABASE"), QStringLiteral("pos.sqlite"));
        aliases.writeString(alias, QStringLiteral("PASSWORD"), QStringLiteral("quodvelin"));
    } else {
        bench::BenchServer::makeDatabase(*server, QStringLiteral("scanbench_%1").arg(items), items,
                                         folder, out);
    }

    platform::IniFile(folder + QStringLiteral("/Register.ini"))
        .writeString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"),
                     QStringLiteral("0001"));
    platform::IniFile general(folder + QStringLiteral("/Handix.ini"));
    general.writeString(QStringLiteral("GENERAL"), QStringLiteral("TEMPLATE_FILE_PATH"),
                        folder + QStringLiteral("/Labels"));
    general.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_SCANCODE"), 0);
    platform::IniFile(folder + QStringLiteral("/Shelvix.ini"))
        .writeString(QStringLiteral("LABEL_FORMAT"), QStringLiteral("01"), QStringLiteral("Shelf"));
    QFile::remove(folder + QStringLiteral("/Labels/Shelvix.DB"));
    labels::LabelTableLayout::create(folder + QStringLiteral("/Labels/Shelvix.DB"));
    out.flush();
    return folder;
}

struct Percentiles
{
    double p50;
    double p99;
};

Percentiles percentiles(std::vector<double> times)
{
    std::sort(times.begin(), times.end());
    return {times[times.size() / 2], times[std::min(times.size() - 1, times.size() * 99 / 100)]};
}

// Scans random items through the entry box; the milliseconds of each.
std::vector<double> scan(TfrmMainMenu& window, int items, int scans)
{
    std::vector<double> times;
    for (int i = 0; i < scans + 20; ++i) {
        window.Edit1->setText(
            PosDatabaseMaker::pluCode(1 + QRandomGenerator::global()->bounded(items)));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QElapsedTimer timer;
        timer.start();
        QCoreApplication::sendEvent(window.Edit1, &enter);
        if (i >= 20) // after a warm-up
            times.push_back(timer.nsecsElapsed() / 1e6);
    }
    return times;
}

// The baseline: the same append and post of a row, without the lookup.
std::vector<double> postOnly(TfrmMainMenu& window, int scans)
{
    labels::LabelTable& table = *window.tblLabel;
    labels::LabelField& code = table.fieldByName(QStringLiteral("SCANCODE"));
    const auto validate = code.onValidate();
    code.setOnValidate({});
    std::vector<double> times;
    for (int i = 0; i < scans; ++i) {
        QElapsedTimer timer;
        timer.start();
        table.last();
        table.append();
        code.setAsString(QStringLiteral("100001"));
        table.post();
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    code.setOnValidate(validate);
    return times;
}

void writeShelf(const QString& folder, int items, int lines)
{
    QByteArray text;
    for (int i = 0; i < lines; ++i) {
        const int n = 1 + QRandomGenerator::global()->bounded(items);
        const QString code =
            i % 50 == 0 ? QStringLiteral("UNKNOWN%1").arg(i)
                        : (i % 2 ? PosDatabaseMaker::pluCode(n) : PosDatabaseMaker::barcode(n));
        text += labels::ShelfFile::line(QStringLiteral("0001"), QStringLiteral("1"), code, 1)
                    .toLatin1() +
                "\r\n";
    }
    QFile file(folder + QStringLiteral("/Labels/Shelf.TXT"));
    file.open(QIODevice::WriteOnly | QIODevice::Truncate);
    file.write(text);
}

void report(const char* what, const Percentiles& p)
{
    out << QStringLiteral("    %1 p50 %2 ms, p99 %3 ms\n")
               .arg(QLatin1String(what), -44)
               .arg(p.p50, 0, 'f', 3)
               .arg(p.p99, 0, 'f', 3);
}

void benchFolder(const QString& folder, int items, int scans, int lines)
{
    CountingMessages messages;
    NoModals modals;
    platform::UiServices ui{messages, modals, QStringLiteral("Quarvo POS Shelf Label Utility")};
    TfrmMainMenu window(ui, folder);
    // Shown, as in a store: the grid lays out every row it takes.
    window.show();
    QCoreApplication::processEvents();
    if (window.LabelTableMissing)
        qFatal("no label table in %s", qPrintable(folder));

    const Percentiles base = percentiles(postOnly(window, scans));
    const Percentiles empty = percentiles(scan(window, items, scans));
    report("baseline: append and post, no lookup", base);
    report("scan to posted row, short list", empty);

    writeShelf(folder, items, lines);
    messages.shown = 0;
    QElapsedTimer timer;
    timer.start();
    const std::clock_t cpuStart = std::clock();
    window.BitBtn1Click();
    const double seconds = timer.nsecsElapsed() / 1e9;
    const double cpuSeconds = double(std::clock() - cpuStart) / CLOCKS_PER_SEC;
    const int rows = window.tblLabel->recordCount();
    out << QStringLiteral("    import of %1 lines: %2 rows in %3 s = %4 rows/s (%5 rows per CPU "
                          "second of this process; %6 codes not found by the scan lookup)\n")
               .arg(lines)
               .arg(rows)
               .arg(seconds, 0, 'f', 2)
               .arg(rows / seconds, 0, 'f', 0)
               .arg(rows / cpuSeconds, 0, 'f', 0)
               .arg(messages.shown);

    const Percentiles full = percentiles(scan(window, items, scans));
    report("scan to posted row, after the import", full);
    out << QStringLiteral("    scan p99 / baseline p99: %1\n").arg(full.p99 / base.p99, 0, 'f', 2);
    out.flush();
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    const QStringList args = QCoreApplication::arguments().mid(1);
    int items = 1000000;
    QStringList backends{QStringLiteral("sqlite"), QStringLiteral("postgres"),
                         QStringLiteral("mariadb")};
    int scans = 1000;
    int lines = 10000;
    QString work = QDir::currentPath() + QStringLiteral("/scanentry-bench");
    for (int i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == QLatin1String("--items"))
            items = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--backends"))
            backends = args[i + 1].split(QLatin1Char(','));
        else if (args[i] == QLatin1String("--scans"))
            scans = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--lines"))
            lines = args[i + 1].toInt();
        else if (args[i] == QLatin1String("--work"))
            work = args[i + 1];
    }
    QDir().mkpath(work);
    out << "scanentry_bench --items " << items << " --backends " << backends.join(',')
        << " --scans " << scans << " --lines " << lines << " --work " << work << "\n";
    const bench::BenchServer::Servers servers(work, backends);
    for (const QString& backend : backends) {
        out << backend << ", " << items << " items\n";
        out.flush();
        benchFolder(prepare(work, backend, items, servers.of(backend)), items, scans, lines);
    }
    return 0;
}
