/*
 * Runs the real program as child processes under the offscreen platform, each test with a private
 * XDG_RUNTIME_DIR, and judges its startup from outside by the lock file, exit codes and standard
 * error. SetUp fills a fresh program folder with the demo setup of shelvix-tool before every test,
 * start() launches the binary from that folder, and lockHeld and waitForLock probe the lock with
 * flock. The last test instead calls setApplicationIdentity in this process and restores the
 * global names it changes.
 */
#include "shell/Shelvix.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>
#include <csignal>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

namespace shelvix {

namespace {

bool finished(QProcess& process, int ms = 30000)
{
    // Checks the state first because waitForFinished returns false for a process that has already
    // ended; otherwise waits up to ms, 30 s by default.
    return process.state() == QProcess::NotRunning || process.waitForFinished(ms);
}

// Runs the real program from a demo program folder, with a runtime folder of the test's own.
class StartupTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(runtime.isValid() && programDir.isValid());
        // Owner-only access, the mode 0700 the XDG base directory rules ask of a runtime folder.
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QProcess tool;
        // The demo folder holds the shelvix binary and the Aliases.ini that later tests remove or
        // replace.
        tool.start(test::TestFiles::binFolder() + "/shelvix-tool", {"demo", programDir.path()});
        ASSERT_TRUE(tool.waitForFinished(60000));
        ASSERT_EQ(tool.exitCode(), 0) << tool.readAllStandardError().constData();
    }

    std::unique_ptr<QProcess> start()
    {
        auto process = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("XDG_RUNTIME_DIR", runtime.path());
        // Offscreen lets the program create its windows with no display.
        env.insert("QT_QPA_PLATFORM", "offscreen");
        process->setProcessEnvironment(env);
        process->start(programDir.path() + "/shelvix", {});
        EXPECT_TRUE(process->waitForStarted());
        return process;
    }

    // True while some process holds the program's lock.
    bool lockHeld() const
    {
        const QByteArray path = QFile::encodeName(runtime.path() + "/RE_PRINT_SHELF_LABEL.lock");
        // A missing lock file means no copy has started, so the probe reports no lock.
        const int fd = ::open(path.constData(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return false;
        // An exclusive non-blocking flock fails only while another open file holds the lock; if it
        // succeeds, closing the descriptor gives the lock back at once.
        const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
        ::close(fd);
        return held;
    }

    bool waitForLock(QProcess& process)
    {
        // Polls every 50 ms up to 600 times, about 30 s, and stops early once the process is no
        // longer running.
        for (int i = 0; i < 600 && process.state() == QProcess::Running; ++i) {
            if (lockHeld())
                return true;
            QThread::msleep(50);
        }
        return false;
    }

    QTemporaryDir runtime;
    QTemporaryDir programDir;
};

TEST_F(StartupTest, ASecondCopyEndsAtOnceAndTheFirstClosesNormally)
{
    auto first = start();
    ASSERT_TRUE(waitForLock(*first)) << first->readAllStandardError().constData();

    auto second = start();
    ASSERT_TRUE(finished(*second));
    EXPECT_EQ(second->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second->exitCode(), 0);
    // The second copy must end with code 0 while the first keeps running.
    EXPECT_EQ(first->state(), QProcess::Running);

    // A request to end closes the window as the Close button does: exit code 0, lock released.
    ::kill(pid_t(first->processId()), SIGTERM);
    ASSERT_TRUE(finished(*first));
    EXPECT_EQ(first->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(first->exitCode(), 0) << first->readAllStandardError().constData();
    EXPECT_FALSE(lockHeld());
}

TEST_F(StartupTest, ACopyStartedAfterTheFirstWasKilledRuns)
{
    auto first = start();
    ASSERT_TRUE(waitForLock(*first));
    ::kill(pid_t(first->processId()), SIGKILL);
    ASSERT_TRUE(finished(*first));

    auto next = start();
    EXPECT_TRUE(waitForLock(*next)) << "the killed copy left no stale lock";
    ::kill(pid_t(next->processId()), SIGTERM);
    ASSERT_TRUE(finished(*next));
    EXPECT_EQ(next->exitCode(), 0);
}

TEST_F(StartupTest, AStartThatCannotReachThePosDatabaseEndsWithCodeOne)
{
    // Without Aliases.ini the program has no database alias and must fail its start.
    ASSERT_TRUE(QFile::remove(programDir.path() + "/Aliases.ini"));
    auto process = start();
    ASSERT_TRUE(finished(*process));
    EXPECT_EQ(process->exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(process->exitCode(), 1);
    const QByteArray said = process->readAllStandardError();
    EXPECT_TRUE(said.contains("Application Error: ")) << said.constData();
    EXPECT_FALSE(lockHeld());
}

// A MariaDB server that cannot be reached ends the start with the reason and exit code 1.
TEST_F(StartupTest, AnUnreachableMariaDbServerEndsTheStartWithCodeOne)
{
    const QString aliases = programDir.path() + "/Aliases.ini";
    ASSERT_TRUE(QFile::remove(aliases));
    test::TestFiles::write(aliases,
                           "[QuarvoApp]\nDRIVER=MYSQL\nDATABASE=pos\nHOST=127.0.0.1\nPORT=1\n"
                           "PASSWORD=secret-word\nCONNECT TIMEOUT=2\n");
    QFile::setPermissions(aliases, QFile::ReadOwner | QFile::WriteOwner);
    auto process = start();
    ASSERT_TRUE(finished(*process));
    EXPECT_EQ(process->exitCode(), 1);
    const QByteArray said = process->readAllStandardError();
    EXPECT_TRUE(said.contains("Database1: cannot connect to database alias QuarvoApp (QMYSQL)"))
        << said.constData();
    // The password from Aliases.ini must not be echoed in the error.
    EXPECT_FALSE(said.contains("secret-word"));
}

// The desktop ties the program's windows to the desktop entry "shelvix" (which names it by its
// title on the task bar); no display name is set, so each window's title is its caption alone.
TEST(ApplicationIdentity, TiesTheWindowsToTheDesktopEntryAndAddsNothingToTheirTitles)
{
    // Application names are process-wide, so the test keeps the old name and restores it and the
    // desktop file name at the end.
    const QString name = QCoreApplication::applicationName();
    setApplicationIdentity();
    EXPECT_EQ(QGuiApplication::desktopFileName(), "shelvix");
    EXPECT_EQ(QCoreApplication::applicationName(), "Shelvix");
    EXPECT_EQ(QGuiApplication::applicationDisplayName(), QCoreApplication::applicationName())
        << "a display name of its own would be added to every window title";
    QCoreApplication::setApplicationName(name);
    QGuiApplication::setDesktopFileName(QString());
}

} // namespace

} // namespace shelvix
