#include "ParadoxStructure.h"
#include "ParadoxTestTable.h"
#include "support/TestFiles.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace shelvix::platform {

using namespace ParadoxTestTable;

namespace {

QString writer()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/paradox_test_writer");
}

TEST(ParadoxSharing, TwoProgramsAppendingAtOnceLoseNothing)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shelvix.DB"));
    ParadoxTable::create(path, fields(), 1252, 2048);
    QProcess a;
    QProcess b;
    a.start(writer(),
            {QStringLiteral("append"), path, QStringLiteral("A"), QStringLiteral("1000")});
    b.start(writer(),
            {QStringLiteral("append"), path, QStringLiteral("B"), QStringLiteral("1000")});
    ASSERT_TRUE(a.waitForFinished(120000));
    ASSERT_TRUE(b.waitForFinished(120000));
    ASSERT_EQ(a.exitCode(), 0) << a.readAllStandardError().toStdString();
    ASSERT_EQ(b.exitCode(), 0) << b.readAllStandardError().toStdString();

    ParadoxTable table(path);
    int nextA = 0;
    int nextB = 0;
    int count = 0;
    table.scan([&](ParadoxRowLocation, const char* r) {
        ++count;
        const QByteArrayView bytes(r, table.recordSize());
        const QString name = ParadoxValue::read(table.fields()[0], bytes, table.codec()).toString();
        const double value = ParadoxValue::read(table.fields()[1], bytes, table.codec()).toDouble();
        const QString note = ParadoxValue::read(table.fields()[2], bytes, table.codec()).toString();
        // Each program's rows are whole and in the order it wrote them.
        int& next = note == QLatin1String("A") ? nextA : nextB;
        EXPECT_EQ(name, note + u'-' + QString::number(next));
        EXPECT_EQ(value, next);
        ++next;
    });
    EXPECT_EQ(count, 2000);
    EXPECT_EQ(nextA, 1000);
    EXPECT_EQ(nextB, 1000);
    EXPECT_EQ(table.rowCount(), 2000);
}

// A table keeps the blocks its last change let go, on no list, to write its next copies to. Once
// another program has written (and so listed those blocks, or taken them), they are not its own.
TEST(ParadoxSharing, BlocksATableKeepsAreLetGoOnceAnotherProgramWrites)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shelvix.DB"));
    ParadoxTable::create(path, fields(), 1252, 1024);
    QStringList expected;
    {
        ParadoxTable ours(path);
        std::vector<QByteArray> batch;
        for (int i = 0; i < 40; ++i) {
            batch.push_back(record(ours, QStringLiteral("a%1").arg(i)));
            expected << QStringLiteral("a%1").arg(i);
        }
        ours.appendRows(batch);
        auto removeAt = [&](int index) {
            const std::vector<Row> list = rows(ours);
            ours.remove(list[size_t(index)].location, list[size_t(index)].bytes);
            expected.removeAt(index);
        };
        removeAt(1); // the first block is copied; ours keeps the old one
        {
            // Opening for writing lists the block ours keeps; the appends take it.
            ParadoxTable theirs(path);
            std::vector<QByteArray> more;
            for (int i = 0; i < 20; ++i) {
                more.push_back(record(theirs, QStringLiteral("b%1").arg(i)));
                expected << QStringLiteral("b%1").arg(i);
            }
            theirs.appendRows(more);
        }
        removeAt(20); // must not be copied to the block the other program took
        removeAt(1);
        EXPECT_EQ(names(ours), expected);
    }
    // Closed, the table leaves every block in the chain or on the free list.
    EXPECT_EQ(ParadoxStructure::problems(test::TestFiles::read(path)), QString());
    ParadoxTable again(path);
    EXPECT_EQ(names(again), expected);
}

// A writer killed at a random moment of appends and deletes: the file always reopens, holding
// exactly the rows of the steps that had returned (or of one more step, the one under way).
TEST(ParadoxSharing, KilledWriterLeavesEveryReturnedChangeAndNothingElse)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shelvix.DB"));
    ParadoxTable::create(path, fields(), 1252, 1024);
    std::mt19937 delays(20261212);
    QStringList state;
    int totalSteps = 0;
    const int rounds = 40;
    for (int round = 0; round < rounds; ++round) {
        const unsigned seed = 1000 + unsigned(round);
        QProcess child;
        child.start(writer(), {QStringLiteral("churn"), path, QString::number(seed)});
        ASSERT_TRUE(child.waitForStarted());
        QThread::msleep(20 + delays() % 120);
        ::kill(pid_t(child.processId()), SIGKILL);
        child.waitForFinished();
        const QByteArray out = child.readAllStandardOutput();
        ASSERT_TRUE(child.readAllStandardError().isEmpty());
        const int returned = int(out.count('\n'));
        totalSteps += returned;

        // The states after the returned steps and after one more.
        std::mt19937 random(seed);
        QStringList expected = state;
        for (int step = 0; step < returned; ++step)
            applyStep(expected, churnStep(random, step, int(expected.size())));
        QStringList oneMore = expected;
        applyStep(oneMore, churnStep(random, returned, int(oneMore.size())));

        ParadoxTable table(path);
        const QStringList actual = names(table);
        ASSERT_TRUE(actual == expected || actual == oneMore)
            << "round " << round << " after " << returned << " steps: " << actual.size()
            << " rows, expected " << expected.size();
        state = actual;
    }
    // The kills fell among the writes, not before them.
    EXPECT_GT(totalSteps, rounds * 5);
}

} // namespace

} // namespace shelvix::platform
