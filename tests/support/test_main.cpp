#include <QApplication>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Every test program runs with a widget application on the offscreen platform, so that widget
// tests need no display. The locale stays the machine's own: a test that needs particular
// regional settings sets them itself and puts them back.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests find the built programs and the fixtures through these, as test scripts do.
    qputenv("SHELVIX_BIN_DIR", SHELVIX_BIN_DIR);
    qputenv("SHELVIX_TEST_DATA", SHELVIX_TEST_DATA);
    QApplication application(argc, argv);
    // Preferences and caches go to a test location, never to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
