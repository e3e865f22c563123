// Label table benchmark: a table of 100,000 rows over 20 stores and 5 formats, one slice of
// 5,000 rows (store 0001, format 1) among them.
//
//   build/bench/bin/labeltable_bench [FOLDER]
//
// Figures (medians): open and filter to the slice; one durable append; one durable delete; Clear
// All of the 5,000-row slice; a batch of 5,000 appends; the label list replaced by 5,000 rows as
// the shelf-file import writes it, first a list of 5,000 rows, then the whole table; peak memory.
// Each change's flushes to the disk are counted (through the table files' write observer), and
// beside its time is the time it would take where a flush costs 8 ms (a disk without a write
// cache). Baselines in the same run: reading the whole file with plain reads, one bare 400-byte
// write with fdatasync, and (when built with it) pxlib reading every row. FOLDER is made when it
// does not exist.
#include "labels/table/LabelClearAll.h"
#include "labels/table/LabelFilter.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "platform/paradox/ParadoxFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <fcntl.h>
#include <sys/resource.h>
#include <unistd.h>
#include <vector>

#ifdef SHELVIX_BENCH_PXLIB
extern "C" {
#include <paradox.h>

using namespace shelvix;
}
#endif

namespace {

// Counts the flushes the table files make.
class FlushCounter : public platform::ParadoxFileObserver
{
public:
    // Registers this counter as the table files' one observer for its lifetime and unregisters it
    // on destruction; copying is forbidden so no copy's destruction clears the registration.
    FlushCounter() { platform::ParadoxFile::setObserver(this); }
    ~FlushCounter() { platform::ParadoxFile::setObserver(nullptr); }
    FlushCounter(const FlushCounter&) = delete;
    FlushCounter& operator=(const FlushCounter&) = delete;
    // Writes are ignored; each flush calls synced once, and main takes the count before and after
    // every timed change.
    void written(const QString&, qint64, QByteArrayView) override {}
    void synced(const QString&) override { ++flushes; }
    int flushes = 0;
};

// Cost of one flush on a disk without a write cache, used by slow in main.
constexpr double SlowFlushMs = 8;

// Sorts a copy, so the caller's order is kept; of an even count it returns the upper middle value,
// e.g. 4 of {1, 2, 4, 9}. The vector must not be empty.
double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

// The second field of /proc/self/statm is resident pages; times the page size gives decimal
// megabytes, e.g. 2,500 pages of 4,096 bytes is 10.24 MB. An unreadable or unparsable file gives
// 0.
double residentMB()
{
    long pages = 0;
    long resident = 0;
    if (FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// ru_maxrss is the process's peak resident size in kilobytes on Linux, so it only grows through
// the run.
long peakKiB()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

void fill(const QString& folder)
{
    // Fills the freshly created empty table in folder with 100,000 rows, appended in batches of
    // 5,000.
    labels::LabelTable table;
    table.setDatabaseName(folder);
    table.open();
    auto f = [&](const char* name) { return &table.fieldByName(QLatin1String(name)); };
    std::vector<std::vector<std::pair<labels::LabelField*, QVariant>>> rows;
    int sliceRows = 0;
    for (int i = 0; i < 100000; ++i) {
        // Every 20th row belongs to the big slice; the rest spread over the other 99 slices.
        QString store;
        int format;
        // Rows 0, 20, …, 99,980 are exactly 5,000, so the cap is met only by the last of them and
        // the slice holds exactly 5,000 rows.
        if (i % 20 == 0 && sliceRows < 5000) {
            store = QStringLiteral("0001");
            format = 1;
            ++sliceRows;
        } else {
            // slice runs 1 to 99, never 0, so no other row lands in store 0001 format 1. Row 21
            // gives slice 22, store 1 + 22/5 = 0005, format 1 + 22 % 5 = 3; slice 99 gives store
            // 0020 format 5.
            const int slice = 1 + i % 99;
            store = QStringLiteral("%1").arg(1 + slice / 5, 4, 10, QLatin1Char('0'));
            format = 1 + slice % 5;
        }
        // Scan code and barcode are 93 and the row number padded to 11 digits, e.g. 9300000000042
        // for row 42; prices repeat every 1,000 rows, from 1 to about 143.71.
        rows.push_back({{f("SCANCODE"), QStringLiteral("93%1").arg(i, 11, 10, QLatin1Char('0'))},
                        {f("NAME"), QStringLiteral("Benchmark item number %1").arg(i)},
                        {f("UNIT"), QStringLiteral("EA")},
                        {f("PRICE"), 1 + (i % 1000) / 7.0},
                        {f("LOCCODE"), store},
                        {f("FORMAT"), QString::number(format)},
                        {f("QTY"), 1.0},
                        {f("BARCODE"), QStringLiteral("93%1").arg(i, 11, 10, QLatin1Char('0'))}});
        // Each full batch is appended and cleared, so at most 5,000 rows are held here at a time.
        if (rows.size() == 5000) {
            table.appendRows(rows);
            rows.clear();
        }
    }
    // Appends what is left after the last full batch; with 100,000 rows that list is empty.
    table.appendRows(rows);
}

// Times one readAll of the whole file in milliseconds, the floor the open is compared against.
double plainRead(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    QFile file(path);
    file.open(QIODevice::ReadOnly);
    QByteArray all = file.readAll();
    // Reading a byte into a volatile keeps the read from being optimised away.
    volatile char sink = all.isEmpty() ? 0 : all.back();
    (void)sink;
    return timer.nsecsElapsed() / 1e6;
}

double bareSyncedWrite(const QString& folder)
{
    // folder ends in a slash, so the file lies beside Shelvix.DB.
    const QByteArray path = (folder + QStringLiteral("bare.tmp")).toLocal8Bit();
    const int fd = ::open(path.constData(), O_RDWR | O_CREAT, 0644);
    // Only the first byte is 1, the rest zero; only the size of the write matters.
    char buffer[400] = {1};
    std::vector<double> times;
    for (int i = 0; i < 50; ++i) {
        QElapsedTimer timer;
        timer.start();
        // Each of the 50 writes goes to the next 400 bytes, and fdatasync puts it on the disk
        // before the timer is read; failures are only reported.
        if (::pwrite(fd, buffer, sizeof buffer, i * 400) != 400 || ::fdatasync(fd) != 0)
            std::perror("write");
        times.push_back(timer.nsecsElapsed() / 1e6);
    }
    ::close(fd);
    ::unlink(path.constData());
    // The median is the cost of one bare flushed write, which slow subtracts from each flush.
    return median(times);
}

#ifdef SHELVIX_BENCH_PXLIB
// Reads every record of the same file through pxlib, in milliseconds, to set beside the open.
double pxlibRead(const QString& path)
{
    QElapsedTimer timer;
    timer.start();
    pxdoc_t* doc = PX_new();
    PX_open_file(doc, path.toLocal8Bit().constData());
    std::vector<char> record(size_t(PX_get_recordsize(doc)));
    const int n = PX_get_num_records(doc);
    for (int i = 0; i < n; ++i)
        PX_get_record(doc, i, record.data());
    PX_close(doc);
    PX_delete(doc);
    return timer.nsecsElapsed() / 1e6;
}
#endif

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    // The folder from the command line is made first, and the temporary folder is made inside it.
    if (argc > 1 && !QDir().mkpath(QString::fromLocal8Bit(argv[1]))) {
        std::fprintf(stderr, "labeltable_bench: cannot make the folder %s\n", argv[1]);
        return 1;
    }
    // XXXXXX becomes random characters; the folder and all in it are removed when temp goes out of
    // scope at the end of main.
    QTemporaryDir temp(argc > 1
                           ? QString::fromLocal8Bit(argv[1]) + QStringLiteral("/labeltable-XXXXXX")
                           : QDir::currentPath() + QStringLiteral("/labeltable-bench-XXXXXX"));
    if (!temp.isValid()) {
        std::fprintf(stderr, "labeltable_bench: cannot make a folder for the table: %s\n",
                     qPrintable(temp.errorString()));
        return 1;
    }
    // Ends with a slash because every path below is appended to it without one.
    const QString folder = temp.path() + u'/';
    const QString path = folder + QStringLiteral("Shelvix.DB");
    labels::LabelTableLayout::create(path);
    fill(folder);
    std::printf("label table: 100,000 rows, %.1f MB, in %s\n", QFile(path).size() / 1e6,
                qPrintable(folder));

    // Peak after building the table, printed beside the peak of the whole run.
    const long before = peakKiB();
    std::vector<double> opens;
    std::vector<double> reads;
    std::vector<double> pxlib;
    // Seven rounds, each a plain read of the file and then a new table opened and filtered to the
    // 5,000-row slice fill made.
    for (int i = 0; i < 7; ++i) {
        reads.push_back(plainRead(path));
        QElapsedTimer timer;
        timer.start();
        labels::LabelTable table;
        table.setDatabaseName(folder);
        table.setFilter(labels::labelFilter(QStringLiteral("0001"), 1));
        table.setFiltered(true);
        table.open();
        opens.push_back(timer.nsecsElapsed() / 1e6);
        if (table.recordCount() != 5000)
            std::printf("unexpected slice size %d\n", table.recordCount());
#ifdef SHELVIX_BENCH_PXLIB
        pxlib.push_back(pxlibRead(path));
#endif
    }

    // Memory an open table holds: the 5,000-row slice, and all 100,000 rows unfiltered.
    double sliceMB = 0;
    double allMB = 0;
    {
        // Memory is the growth in resident size: all is opened while slice is still open, so
        // slice's share is subtracted; both close when the block ends.
        const double base = residentMB();
        labels::LabelTable slice;
        slice.setDatabaseName(folder);
        slice.setFilter(labels::labelFilter(QStringLiteral("0001"), 1));
        slice.setFiltered(true);
        slice.open();
        sliceMB = residentMB() - base;
        labels::LabelTable all;
        all.setDatabaseName(folder);
        all.open();
        allMB = residentMB() - base - sliceMB;
    }

    // Posts and deletes run on store 0002 format 3, a slice other than the one the opens measured.
    labels::LabelTable table;
    table.setDatabaseName(folder);
    table.setFilter(labels::labelFilter(QStringLiteral("0002"), 3));
    table.setFiltered(true);
    table.open();
    std::vector<double> posts;
    std::vector<double> deletes;
    // Made here, so the flushes of building and opening go uncounted; every figure is a difference
    // anyway.
    FlushCounter counter;
    std::vector<double> postFlushes;
    std::vector<double> deleteFlushes;
    labels::LabelField& code = table.fieldByName(QStringLiteral("SCANCODE"));
    labels::LabelField& store = table.fieldByName(QStringLiteral("LOCCODE"));
    labels::LabelField& format = table.fieldByName(QStringLiteral("FORMAT"));
    for (int i = 0; i < 60; ++i) {
        // Fields are set before the timer starts, so only post and its flushes are measured; store
        // and format match the open filter.
        table.append();
        code.setAsString(QStringLiteral("new %1").arg(i));
        store.setAsString(QStringLiteral("0002"));
        format.setAsString(QStringLiteral("3"));
        QElapsedTimer timer;
        timer.start();
        const int flushesBefore = counter.flushes;
        table.post();
        posts.push_back(timer.nsecsElapsed() / 1e6);
        postFlushes.push_back(counter.flushes - flushesBefore);
    }
    for (int i = 0; i < 60; ++i) {
        // Each delete takes the sixth row of the slice, or the last if fewer remain, with the
        // moves left out of the timing.
        table.first();
        for (int k = 0; k < 5 && !table.eof(); ++k)
            table.next();
        QElapsedTimer timer;
        timer.start();
        const int flushesBefore = counter.flushes;
        table.remove();
        deletes.push_back(timer.nsecsElapsed() / 1e6);
        deleteFlushes.push_back(counter.flushes - flushesBefore);
    }
    table.close();

    // Reopened, still filtered, on store 0001 format 1, so Clear All empties the 5,000-row slice
    // and leaves 95,000 rows.
    table.setFilter(labels::labelFilter(QStringLiteral("0001"), 1));
    table.open();
    QElapsedTimer clearTimer;
    clearTimer.start();
    int flushesBefore = counter.flushes;
    labels::clearAllLabels(table);
    const double clearAll = clearTimer.nsecsElapsed() / 1e6;
    const int clearFlushes = counter.flushes - flushesBefore;
    table.close();

    // A batch of 5,000 appends into a table of its own, then its whole list replaced by 5,000
    // rows in one group, as the shelf-file import writes it.
    const QString importFolder = folder + QStringLiteral("import/");
    QDir().mkpath(importFolder);
    // A table of its own under import/, so the batch and replace leave the main table's rows
    // alone.
    labels::LabelTableLayout::create(importFolder + QStringLiteral("Shelvix.DB"));
    labels::LabelTable list;
    list.setDatabaseName(importFolder);
    list.open();
    labels::LabelField& listCode = list.fieldByName(QStringLiteral("SCANCODE"));
    labels::LabelField& listStore = list.fieldByName(QStringLiteral("LOCCODE"));
    labels::LabelField& listFormat = list.fieldByName(QStringLiteral("FORMAT"));
    std::vector<std::vector<std::pair<labels::LabelField*, QVariant>>> batch;
    for (int i = 0; i < 5000; ++i)
        batch.push_back({{&listCode, QStringLiteral("batch %1").arg(i)},
                         {&listStore, QStringLiteral("0003")},
                         {&listFormat, QStringLiteral("2")}});
    QElapsedTimer batchTimer;
    batchTimer.start();
    flushesBefore = counter.flushes;
    list.appendRows(batch);
    const double appendBatch = batchTimer.nsecsElapsed() / 1e6;
    const int appendFlushes = counter.flushes - flushesBefore;
    QElapsedTimer importTimer;
    importTimer.start();
    flushesBefore = counter.flushes;
    // The deletes and posts run in one sync group as the import writes them; the count includes
    // the flushes endSyncGroup makes.
    list.beginSyncGroup();
    list.first();
    // With the cursor on the first row, each remove takes the front row until the list is empty.
    while (!list.isEmpty())
        list.remove();
    for (int i = 0; i < 5000; ++i) {
        list.append();
        listCode.setAsString(QStringLiteral("import %1").arg(i));
        listStore.setAsString(QStringLiteral("0001"));
        listFormat.setAsString(QStringLiteral("1"));
        list.post();
    }
    list.endSyncGroup();
    const double replace = importTimer.nsecsElapsed() / 1e6;
    const int replaceFlushes = counter.flushes - flushesBefore;
    // All 5,000 batch rows removed and 5,000 posted leave exactly 5,000.
    if (list.recordCount() != 5000)
        std::printf("unexpected row count %d after the replace\n", list.recordCount());
    list.close();

    // The whole table (95,000 rows after the Clear All) replaced by 5,000 rows as the import
    // writes it: every row deleted from the front of the list, then the new ones posted.
    table.setFiltered(false);
    // Unfiltered, the open sees the whole table; wholeRows is taken before the replace.
    table.open();
    const int wholeRows = table.recordCount();
    QElapsedTimer wholeTimer;
    wholeTimer.start();
    flushesBefore = counter.flushes;
    table.beginSyncGroup();
    table.first();
    while (!table.isEmpty())
        table.remove();
    for (int i = 0; i < 5000; ++i) {
        table.append();
        code.setAsString(QStringLiteral("whole %1").arg(i));
        store.setAsString(QStringLiteral("0001"));
        format.setAsString(QStringLiteral("1"));
        table.post();
    }
    table.endSyncGroup();
    const double wholeReplace = wholeTimer.nsecsElapsed() / 1e6;
    const int wholeFlushes = counter.flushes - flushesBefore;
    table.close();

    // Measured after the table work, in the same folder.
    const double bare = bareSyncedWrite(folder);
    const double open = median(opens);
    const double read = median(reads);
    // The ratio divides by the plain read, e.g. an open of 120 ms against a read of 40 ms prints
    // 3.0.
    std::printf("open and filter to 5,000 of 100,000 rows: %8.1f ms   (goal < 200 ms; plain read "
                "of the file %.1f ms, ratio %.1f)\n",
                open, read, open / read);
#ifdef SHELVIX_BENCH_PXLIB
    std::printf("  peer: pxlib reading every row:          %8.1f ms   (ratio ours/pxlib %.2f)\n",
                median(pxlib), open / median(pxlib));
#endif
    // The time an operation would take where each flush costs SlowFlushMs instead of a bare one.
    auto slow = [&](double ms, double flushes) { return ms + flushes * (SlowFlushMs - bare); };
    // slow adds, per flush, the gap between a slow flush and the bare one: a post of 1.2 ms with 2
    // flushes and bare at 0.3 ms gives 1.2 + 2 × 7.7 = 16.6 ms.
    std::printf("one durable post (append):                %8.2f ms   (goal < 5 ms; bare synced "
                "400-byte write %.2f ms, ratio %.1f; %.0f flushes, %.1f ms at %.0f ms a flush)\n",
                median(posts), bare, median(posts) / bare, median(postFlushes),
                slow(median(posts), median(postFlushes)), SlowFlushMs);
    // The flush count is the median over the 60 deletes, like the time.
    std::printf("one durable delete:                       %8.2f ms   (goal < 5 ms; ratio to bare "
                "write %.1f; %.0f flushes, %.1f ms at %.0f ms a flush)\n",
                median(deletes), median(deletes) / bare, median(deleteFlushes),
                slow(median(deletes), median(deleteFlushes)), SlowFlushMs);
    // Clear All, the batch and both replaces are timed once each, so these are single times, not
    // medians.
    std::printf("Clear All of a 5,000-row slice:           %8.1f ms   (goal < 100 ms; %d flushes, "
                "%.1f ms at %.0f ms a flush, goal < 200 ms)\n",
                clearAll, clearFlushes, slow(clearAll, clearFlushes), SlowFlushMs);
    std::printf("5,000 appends in one batch:               %8.1f ms   (%d flushes, %.1f ms at %.0f "
                "ms a flush)\n",
                appendBatch, appendFlushes, slow(appendBatch, appendFlushes), SlowFlushMs);
    // Rows per second is 5,000 over the time in seconds, e.g. 250 ms gives 20,000 rows/s.
    std::printf("5,000 rows replaced by 5,000 (the import's writes): %.1f ms = %.0f rows/s (%d "
                "flushes, %.1f ms at %.0f ms a flush)\n",
                replace, 5000 / (replace / 1000), replaceFlushes, slow(replace, replaceFlushes),
                SlowFlushMs);
    // wholeRows is the size before the replace, 95,000 once Clear All has removed its slice.
    std::printf("%d rows replaced by 5,000 (the import's writes): %.1f ms (%d flushes, %.1f ms at "
                "%.0f ms a flush)\n",
                wholeRows, wholeReplace, wholeFlushes, slow(wholeReplace, wholeFlushes),
                SlowFlushMs);
    // Growth in resident memory, with the slice table still open while the unfiltered one was
    // measured.
    std::printf("memory held by the open table: %.1f MB for the 5,000-row slice, %.1f MB for all "
                "100,000 rows unfiltered\n",
                sliceMB, allMB);
    // Both peaks are ru_maxrss in KiB, divided by 1,024 to print MiB.
    std::printf("peak memory of the whole run: %.1f MB (%.1f MB after building the table)\n",
                peakKiB() / 1024.0, before / 1024.0);
    std::printf("repeat: build/bench/bin/labeltable_bench [FOLDER]\n");
    return 0;
}
