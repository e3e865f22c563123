#include "support/TestMain.h"

#include <QApplication>

// Window tests: a widget application on the offscreen platform.
int main(int argc, char** argv)
{
    shelvix::test::prepareTestRun();
    QApplication application(argc, argv);
    return shelvix::test::runTests(argc, argv);
}
