#include "ToolCommands.h"

#include <QCoreApplication>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("shelvix-tool"));
    return runTool(QCoreApplication::arguments().mid(1));
}
