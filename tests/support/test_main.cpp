#include <QApplication>
#include <QLocale>
#include <QStandardPaths>

#include <gtest/gtest.h>

// Every test program runs with a widget application on the offscreen platform, in a fixed
// locale, so that widget tests need no display and number formats are known.
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Tests find the built programs and the fixtures through these, as test scripts do.
    qputenv("SHELVIX_BIN_DIR", SHELVIX_BIN_DIR);
    qputenv("SHELVIX_TEST_DATA", SHELVIX_TEST_DATA);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedKingdom));
    QApplication application(argc, argv);
    // Preferences and caches go to a test location, never to the user's own.
    QStandardPaths::setTestModeEnabled(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
