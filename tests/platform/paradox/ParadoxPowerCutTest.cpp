// What a power cut may leave of the label table file, at every point of a run of changes.
//
// Every write and flush the table makes is recorded. For each point of the run, the file is
// rebuilt as a disk could have left it had the power gone there: every write before the last
// flush is on the disk; of the writes since, any may be there whole, missing, or torn at a
// 512-byte sector boundary (the part before the boundary, or the part after it, reached the
// disk). Each rebuilt file must open, hold every row whose change was on the disk, and hold no
// row that was never written: no zeroed, half or mixed row. A batch (Clear All, the import)
// leaves all of its rows or none. The free list never leads into the data chain; once the file is
// opened again it is consistent to an independent walk of its blocks, with no block lost, and
// pxlib reads the same rows.
#include "ParadoxStructure.h"
#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxFile.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/paradox/ParadoxValue.h"
#include "support/TestFiles.h"

#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <vector>

#ifdef SHELVIX_TEST_PXLIB
#include "support/PxlibRecords.h"
#endif

namespace shelvix::platform {

namespace {

constexpr int Sector = 512;

// NAME names a row; VALUE counts its versions; NOTE makes rows long enough that they straddle
// sectors (228 bytes, four to a 1 KiB block).
std::vector<ParadoxHeader::NewField> fields()
{
    return {{QStringLiteral("NAME"), ParadoxFieldType::Alpha, 20},
            {QStringLiteral("VALUE"), ParadoxFieldType::Number, 8},
            {QStringLiteral("NOTE"), ParadoxFieldType::Alpha, 200}};
}

QByteArray record(const ParadoxTable& table, int id, int version)
{
    QByteArray bytes = table.emptyRecord();
    ParadoxValue::writeAlpha(table.fields()[0], bytes.data(), QStringLiteral("r%1").arg(id),
                             table.codec());
    ParadoxValue::writeNumber(bytes.data() + table.fields()[1].offset, version);
    ParadoxValue::writeAlpha(
        table.fields()[2], bytes.data(),
        QStringLiteral("note of r%1, version %2 ").arg(id).arg(version).repeated(6), table.codec());
    return bytes;
}

QString nameOf(const ParadoxTable& table, const QByteArray& row)
{
    return table.codec().decode(QByteArrayView(row).first(table.fields()[0].size));
}

struct Event
{
    enum class Kind
    {
        Write,
        Sync,
        Done // a change has returned
    };
    Kind kind;
    qint64 offset = 0;
    QByteArray bytes;
};

class Recorder : public ParadoxFileObserver
{
public:
    explicit Recorder(QString path) : m_path(std::move(path)) { ParadoxFile::setObserver(this); }
    ~Recorder() { ParadoxFile::setObserver(nullptr); }

    void written(const QString& path, qint64 offset, QByteArrayView bytes) override
    {
        if (path == m_path)
            events.push_back({Event::Kind::Write, offset, bytes.toByteArray()});
    }
    void synced(const QString& path) override
    {
        if (path == m_path)
            events.push_back({Event::Kind::Sync, 0, {}});
    }
    void done() { events.push_back({Event::Kind::Done, 0, {}}); }

    std::vector<Event> events;

private:
    QString m_path;
};

// The part of a write that reached the disk.
struct Piece
{
    qint64 offset;
    QByteArray bytes;
};

// Every way the write may have reached the disk: not at all, whole, or torn at a sector boundary.
std::vector<std::optional<Piece>> fates(const Event& write)
{
    std::vector<std::optional<Piece>> list{std::nullopt, Piece{write.offset, write.bytes}};
    const qint64 end = write.offset + write.bytes.size();
    for (qint64 boundary = (write.offset / Sector + 1) * Sector; boundary < end;
         boundary += Sector) {
        const qint64 cut = boundary - write.offset;
        list.push_back(Piece{write.offset, write.bytes.first(cut)});
        list.push_back(Piece{boundary, write.bytes.sliced(cut)});
    }
    return list;
}

void apply(QByteArray& file, const Piece& piece)
{
    if (file.size() < piece.offset + piece.bytes.size())
        file.resize(piece.offset + piece.bytes.size(), '\0');
    std::memcpy(file.data() + piece.offset, piece.bytes.constData(), size_t(piece.bytes.size()));
}

using Rows = std::vector<QByteArray>;

// A run of changes on a table, with the rows it holds after each.
class ChangeRun
{
public:
    ChangeRun(const QString& path, Recorder& recorder)
        : m_path(path), m_table(std::make_unique<ParadoxTable>(path)), m_recorder(recorder)
    {
    }

    void append(int id)
    {
        m_rows.push_back(record(*m_table, id, 1));
        m_table->append(m_rows.back());
        done();
    }
    void appendRows(const std::vector<int>& ids)
    {
        std::vector<QByteArray> records;
        for (const int id : ids)
            records.push_back(record(*m_table, id, 1));
        m_table->appendRows(records);
        m_rows.insert(m_rows.end(), records.begin(), records.end());
        done();
    }
    void update(int index, int version)
    {
        const auto located = locatedRows();
        const QByteArray after = record(*m_table, idAt(index), version);
        m_table->update(located[size_t(index)].first, located[size_t(index)].second, after);
        m_rows[size_t(index)] = after;
        done();
    }
    void remove(int index)
    {
        const auto located = locatedRows();
        m_table->remove(located[size_t(index)].first, located[size_t(index)].second);
        m_rows.erase(m_rows.begin() + index);
        done();
    }
    // The table closed (the blocks it kept go to the free list) and opened again.
    void reopen()
    {
        m_table.reset();
        m_table = std::make_unique<ParadoxTable>(m_path);
        done();
    }
    // As Clear All does: every row from the first, reaching the disk together at the end.
    void clearAll()
    {
        beginBatch();
        while (!m_rows.empty())
            remove(0);
        endBatch();
    }
    // As the shelf-file import does: the list replaced, as one change.
    void importList(const std::vector<int>& ids)
    {
        beginBatch();
        while (!m_rows.empty())
            remove(0);
        for (const int id : ids)
            append(id);
        endBatch();
    }

    // A run of changes that reaches the disk as one: a crash anywhere in it leaves the rows from
    // before it or those after it.
    struct Batch
    {
        size_t firstEvent = 0;
        size_t endEvent = 0;
        Rows before;
        Rows after;
        int flushes = 0;
    };
    std::vector<Batch> batches;
    std::vector<Rows> states{Rows{}};
    ParadoxTable& table() { return *m_table; }

    void start()
    {
        m_rows.clear();
        for (const auto& [at, bytes] : locatedRows())
            m_rows.push_back(bytes);
        states = {m_rows};
    }

private:
    int idAt(int index) const { return nameOf(*m_table, m_rows[size_t(index)]).mid(1).toInt(); }

    std::vector<std::pair<ParadoxRowLocation, QByteArray>> locatedRows()
    {
        std::vector<std::pair<ParadoxRowLocation, QByteArray>> list;
        m_table->scan([&](ParadoxRowLocation at, const char* bytes) {
            list.emplace_back(at, QByteArray(bytes, m_table->recordSize()));
        });
        return list;
    }

    void done()
    {
        m_recorder.done();
        states.push_back(m_rows);
    }
    void beginBatch()
    {
        batches.push_back({m_recorder.events.size(), 0, m_rows, {}, 0});
        m_table->setSyncDeferred(true);
    }
    void endBatch()
    {
        m_table->setSyncDeferred(false);
        Batch& batch = batches.back();
        batch.endEvent = m_recorder.events.size();
        batch.after = m_rows;
        for (size_t i = batch.firstEvent; i < batch.endEvent; ++i)
            batch.flushes += m_recorder.events[i].kind == Event::Kind::Sync ? 1 : 0;
    }

    QString m_path;
    std::unique_ptr<ParadoxTable> m_table;
    Recorder& m_recorder;
    Rows m_rows;
};

// What is wrong with the rows read from a rebuilt file, given the states the run may be in
// (from the last one wholly on the disk to the one being made); empty when nothing is.
QString judge(const ParadoxTable& table, const Rows& got, const std::vector<Rows>& window)
{
    std::set<QByteArray> allowed;
    for (const Rows& state : window)
        allowed.insert(state.begin(), state.end());
    QSet<QString> seen;
    for (const QByteArray& row : got) {
        if (!allowed.count(row))
            return QStringLiteral("a row that was never written: \"%1\"").arg(nameOf(table, row));
        const QString name = nameOf(table, row);
        if (seen.contains(name))
            return QStringLiteral("row %1 twice").arg(name);
        seen.insert(name);
    }
    // Rows that every state of the window holds (in some version) must be there.
    for (const QByteArray& row : window.front()) {
        const QString name = nameOf(table, row);
        bool everywhere = true;
        for (const Rows& state : window) {
            bool has = false;
            for (const QByteArray& r : state)
                has = has || nameOf(table, r) == name;
            everywhere = everywhere && has;
        }
        if (everywhere && !seen.contains(name))
            return QStringLiteral("row %1 is lost").arg(name);
    }
    return {};
}

// What is wrong with the file a crash left, once it is opened again.
QString reopenProblem(const QString& path, Rows& got)
{
    try {
        ParadoxTable table(path);
        table.scan([&](ParadoxRowLocation, const char* bytes) {
            got.emplace_back(bytes, table.recordSize());
        });
    } catch (const DatabaseError& error) {
        return QStringLiteral("does not open: ") + error.message();
    }
    const QString structure = ParadoxStructure::problems(test::TestFiles::read(path));
    if (!structure.isEmpty())
        return QStringLiteral("after reopening: ") + structure;
#ifdef SHELVIX_TEST_PXLIB
    const test::PxlibRecords theirs = test::readWithPxlib(path);
    if (!theirs.problem.isEmpty())
        return theirs.problem;
    if (theirs.records != got)
        return QStringLiteral("pxlib reads %1 rows, not the same %2")
            .arg(theirs.records.size())
            .arg(got.size());
#endif
    return {};
}

// Rebuilds the file as a power cut at every point of the recorded run could have left it and
// checks each.
void checkEveryCrashPoint(QTemporaryDir& dir, const QByteArray& initial, const Recorder& recorder,
                          ChangeRun& run)
{
    const std::vector<Event>& events = recorder.events;
    const QString rebuilt = dir.filePath(QStringLiteral("Rebuilt.DB"));
    std::mt19937 random(20261213);
    int checked = 0;
    QStringList failures;
    for (size_t point = 0; point <= events.size() && failures.size() < 5; ++point) {
        // Everything before the last flush is on the disk.
        qint64 lastSync = -1;
        for (size_t i = 0; i < point; ++i)
            if (events[i].kind == Event::Kind::Sync)
                lastSync = qint64(i);
        QByteArray base = initial;
        size_t lo = 0;
        size_t doneBeforePoint = 0;
        std::vector<const Event*> pending;
        for (size_t i = 0; i < point; ++i) {
            const Event& e = events[i];
            if (e.kind == Event::Kind::Done) {
                ++doneBeforePoint;
                if (qint64(i) < lastSync)
                    lo = doneBeforePoint;
            } else if (e.kind == Event::Kind::Write) {
                if (qint64(i) < lastSync)
                    apply(base, Piece{e.offset, e.bytes});
                else
                    pending.push_back(&e);
            }
        }
        const size_t hi = std::min(doneBeforePoint + 1, run.states.size() - 1);
        const std::vector<Rows> window(run.states.begin() + qint64(lo),
                                       run.states.begin() + qint64(hi) + 1);
        const ChangeRun::Batch* batch = nullptr;
        for (const ChangeRun::Batch& b : run.batches)
            if (point > b.firstEvent && point <= b.endEvent)
                batch = &b;

        // The ways the writes since the last flush may have reached the disk: all of them when
        // they are few, otherwise a fixed sample with the extremes.
        std::vector<std::vector<std::optional<Piece>>> options;
        double combinations = 1;
        for (const Event* e : pending) {
            options.push_back(fates(*e));
            combinations *= double(options.back().size());
        }
        const bool everyOne = combinations <= 1024;
        const size_t cases = everyOne ? size_t(combinations) : 1024;
        for (size_t c = 0; c < cases && failures.size() < 5; ++c) {
            QByteArray file = base;
            size_t rest = c;
            QString how;
            for (size_t w = 0; w < options.size(); ++w) {
                size_t pick = 0;
                if (everyOne) {
                    pick = rest % options[w].size();
                    rest /= options[w].size();
                } else if (c == 0) {
                    pick = 1; // every write whole
                } else if (c > 1) {
                    pick = random() % options[w].size(); // c == 1: every write lost
                }
                const std::optional<Piece>& piece = options[w][pick];
                if (piece)
                    apply(file, *piece);
                how += QStringLiteral(" w%1@%2:%3").arg(w).arg(pending[w]->offset).arg(pick);
            }
            test::TestFiles::write(rebuilt, file);
            Rows got;
            QString problem = ParadoxStructure::unsafeFreeList(file);
            if (problem.isEmpty())
                problem = reopenProblem(rebuilt, got);
            // Within a batch the rows of its returned changes are not on the disk yet: the
            // batch is judged whole.
            if (problem.isEmpty() && !batch)
                problem = judge(run.table(), got, window);
            if (problem.isEmpty() && batch && got != batch->before && got != batch->after)
                problem =
                    QStringLiteral("%1 rows, neither the %2 before the batch nor the %3 after")
                        .arg(got.size())
                        .arg(batch->before.size())
                        .arg(batch->after.size());
            if (!problem.isEmpty())
                failures << QStringLiteral("crash before event %1 of %2 (states %3..%4,%5): %6")
                                .arg(point)
                                .arg(events.size())
                                .arg(lo)
                                .arg(hi)
                                .arg(how, problem);
            ++checked;
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    EXPECT_GT(checked, int(events.size())) << "every point of the run is checked";
    std::printf("[          ] %d crash states checked over %zu recorded writes and flushes\n",
                checked, events.size());
    for (const ChangeRun::Batch& b : run.batches)
        EXPECT_LE(b.flushes, 4) << "a batch of " << b.before.size() << " rows before, "
                                << b.after.size() << " after";
}

TEST(ParadoxPowerCut, EveryCrashPointLeavesAWholeTable)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Labels.DB"));
    ParadoxTable::create(path, fields(), 1252, 1024);
    {
        ParadoxTable table(path);
        for (int id = 0; id < 3; ++id)
            table.append(record(table, id, 1));
    }
    const QByteArray initial = test::TestFiles::read(path);

    Recorder recorder(path);
    ChangeRun run(path, recorder);
    run.start();
    for (int id = 3; id < 11; ++id) // into the first block's free rows, then new blocks
        run.append(id);
    run.appendRows({11, 12, 13});
    run.update(5, 2); // a row in the middle of a block
    run.update(0, 2); // the first row of the first block
    run.update(12, 2);
    run.remove(1);  // from the middle of a block (r1): its block is kept as a spare
    run.remove(10); // the last row of a block (r11)
    run.remove(11); // a block's last rows, until it empties (r13, r12)
    run.remove(10);
    run.update(2, 3); // copied to the spare
    run.remove(3);
    run.reopen();  // the spares go to the free list
    run.remove(3); // from the free list again
    run.clearAll();
    run.append(20); // into blocks freed by Clear All
    run.append(21);
    run.appendRows({22, 23, 24, 25, 26});
    run.importList({30, 31, 32, 33, 34, 35});
    run.remove(2); // a block in the middle empties (r32, r33)
    run.remove(2);
    run.reopen();
    ParadoxFile::setObserver(nullptr);

    checkEveryCrashPoint(dir, initial, recorder, run);
}

// A table that another program keeps with a list of free blocks: ours take blocks from it and give
// them back in the same safe order, and never rewrite a block where it stands.
TEST(ParadoxPowerCut, EveryCrashPointLeavesAWholeTableWithAnotherProgramsFreeList)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Labels.DB"));
    ParadoxTable::create(path, fields(), 1252, 1024);
    {
        ParadoxTable table(path);
        std::vector<QByteArray> rows;
        for (int id = 0; id < 8; ++id)
            rows.push_back(record(table, id, 1));
        table.appendRows(rows);
    }
    // Two free blocks after the chain's two, linked from the header's first free block.
    QByteArray initial = test::TestFiles::read(path);
    const qsizetype headerSize = ParadoxStructure::word(initial, 2);
    QByteArray freeBlock(1024, '\0');
    freeBlock[0] = char(4);
    freeBlock[4] = char(-228 & 0xFF);
    freeBlock[5] = char(0xFF);
    initial += freeBlock;
    freeBlock[0] = char(0);
    initial += freeBlock;
    ASSERT_EQ(initial.size(), headerSize + 4 * 1024);
    initial[0x0C] = char(4);
    initial[0x4D] = char(3);
    test::TestFiles::write(path, initial);
    ASSERT_EQ(ParadoxStructure::problems(initial), QString());

    Recorder recorder(path);
    ChangeRun run(path, recorder);
    run.start();
    run.remove(1); // closes a gap in the first block
    run.update(5, 2);
    run.appendRows({8, 9, 10, 11, 12});
    run.append(13);
    run.clearAll();
    run.importList({20, 21, 22, 23, 24});
    run.remove(1);
    run.reopen();
    ParadoxFile::setObserver(nullptr);

    checkEveryCrashPoint(dir, initial, recorder, run);
}

} // namespace

} // namespace shelvix::platform
