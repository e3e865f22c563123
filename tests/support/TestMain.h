#pragma once

#include <QByteArray>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace shelvix::test {

// What every test program does before its application object exists: the offscreen platform, so
// no test needs a display, and the places of the built programs and the fixtures, which tests
// find as test scripts do. The locale stays the machine's own: a test that needs particular
// regional settings sets them itself and puts them back.
inline void prepareTestRun()
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qputenv("SHELVIX_BIN_DIR", SHELVIX_BIN_DIR);
    qputenv("SHELVIX_TEST_DATA", SHELVIX_TEST_DATA);
}

// Runs the tests once the application object exists. Preferences and caches go to a test
// location, never to the user's own.
inline int runTests(int& argc, char** argv)
{
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

} // namespace shelvix::test
