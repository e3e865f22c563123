#include "support/TestMain.h"

#include <QGuiApplication>

// The headless core's tests: fonts and painting, no widgets.
int main(int argc, char** argv)
{
    shelvix::test::prepareTestRun();
    QGuiApplication application(argc, argv);
    return shelvix::test::runTests(argc, argv);
}
