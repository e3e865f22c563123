/*
 * Creates the Qt application object that the chosen command needs, then returns the exit code that
 * runTool gives for every argument after the program name.
 */
#include "tool/ToolCommands.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <memory>

using namespace shelvix;

int main(int argc, char** argv)
{
    // Rendering needs fonts, which need a GUI application; it runs without a display.
    const bool render = argc > 1 && qstrcmp(argv[1], "render") == 0;
    // A platform already named in the environment is kept; only an unset or empty one becomes
    // offscreen, so render can run without a display.
    if (render && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> application =
        render ? std::make_unique<QGuiApplication>(argc, argv)
               : std::make_unique<QCoreApplication>(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("shelvix-tool"));
    return runTool(QCoreApplication::arguments().mid(1));
}
