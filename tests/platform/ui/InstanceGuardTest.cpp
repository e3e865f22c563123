/*
 * Runs the guard probe (the GUARD_PROBE executable) as child processes. Each probe gets a named
 * lock, prints "locked N" and holds the lock until its standard input closes. XDG_RUNTIME_DIR
 * points every probe at the test's own temporary folder, whose permissions SetUp makes owner-only.
 * The tests cover a second copy with the same name, a copy killed by SIGKILL, different names,
 * blank names and a folder others can write. A copy that ends inside the guard prints nothing, so
 * empty output marks that it stopped before printf.
 */
#include <QProcess>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>

namespace shelvix::platform {

namespace {

bool finished(QProcess& process)
{
    // True when the process has already stopped, or stops within 20 seconds.
    return process.state() == QProcess::NotRunning || process.waitForFinished(20000);
}

// Each test gets a runtime folder of its own, so tests never meet each other's locks.
class InstanceGuardTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid());
        // Owner-only access gives the folder the private permissions the guard accepts; the last
        // test loosens them.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // Starts a probe that takes the lock; returns once it said whether it got it.
    std::unique_ptr<QProcess> start(const QString& name)
    {
        auto probe = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
        probe->setProcessEnvironment(env);
        probe->start(QStringLiteral(GUARD_PROBE), {name});
        EXPECT_TRUE(probe->waitForStarted());
        // Waits up to 20 seconds for the first line. A probe that ends inside the guard prints
        // nothing, and this wait then ends when it exits.
        probe->waitForReadyRead(20000);
        return probe;
    }

    QTemporaryDir runtime;
};

TEST_F(InstanceGuardTest, ASecondCopyEndsWithCodeZeroWhileTheFirstRuns)
{
    auto first = start(QStringLiteral("RE_PRINT_SHELF_LABEL"));
    EXPECT_TRUE(first->readAll().startsWith("locked "));

    auto second = start(QStringLiteral("RE_PRINT_SHELF_LABEL"));
    ASSERT_TRUE(finished(*second));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    // Empty output means the second copy exited inside GuardInstance, before it could print.
    EXPECT_TRUE(second->readAll().isEmpty()) << "the second copy must end inside the guard";

    EXPECT_EQ(first->state(), QProcess::Running) << "the first copy goes on undisturbed";
    // Closing standard input ends the probe's read loop, so it releases the lock and exits.
    first->closeWriteChannel();
    EXPECT_TRUE(finished(*first));
}

TEST_F(InstanceGuardTest, ACopyKilledOutrightLeavesNoStaleLock)
{
    auto first = start(QStringLiteral("RE_PRINT_SHELF_LABEL"));
    ASSERT_TRUE(first->readAll().startsWith("locked "));
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(finished(*first));

    auto next = start(QStringLiteral("RE_PRINT_SHELF_LABEL"));
    const QByteArray said = next->readAll();
    EXPECT_TRUE(said.startsWith("locked ")) << said.constData();
    // The next probe must report a handle other than 0.
    EXPECT_NE(said.trimmed(), QByteArray("locked 0"));
    next->closeWriteChannel();
    EXPECT_TRUE(finished(*next));
}

TEST_F(InstanceGuardTest, DifferentNamesDoNotMeet)
{
    auto first = start(QStringLiteral("ONE"));
    auto other = start(QStringLiteral("TWO"));
    EXPECT_TRUE(first->readAll().startsWith("locked "));
    EXPECT_TRUE(other->readAll().startsWith("locked "));
    for (auto* probe : {first.get(), other.get()}) {
        probe->closeWriteChannel();
        EXPECT_TRUE(finished(*probe));
    }
}

TEST_F(InstanceGuardTest, ABlankNameEndsTheProcessWithCodeZero)
{
    // Both a null name and a whitespace-only name count as blank.
    for (const QString& blank : {QString(), QStringLiteral("   ")}) {
        auto probe = start(blank);
        ASSERT_TRUE(finished(*probe));
        EXPECT_EQ(probe->exitCode(), 0);
        EXPECT_TRUE(probe->readAll().isEmpty());
    }
}

TEST_F(InstanceGuardTest, ARuntimeFolderOpenToOthersIsNotTrusted)
{
    // A lock file in a folder that others can write could be swapped under us; the guard then
    // falls back to its own private folder and still locks.
    QFile::setPermissions(runtime.path(), QFileDevice::Permissions(0x7777));
    auto probe = start(QStringLiteral("RE_PRINT_SHELF_LABEL_FALLBACK"));
    EXPECT_TRUE(probe->readAll().startsWith("locked "));
    // The lock file must not appear in the folder others can write, though the probe still locks.
    EXPECT_FALSE(QFile::exists(runtime.filePath("RE_PRINT_SHELF_LABEL_FALLBACK.lock")));
    probe->closeWriteChannel();
    EXPECT_TRUE(finished(*probe));
}

} // namespace

} // namespace shelvix::platform
