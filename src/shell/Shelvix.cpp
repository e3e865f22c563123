#include "shell/Shelvix.h"

#include "platform/ui/StandardErrorBox.h"
#include "platform/ui/UiServices.h"
#include "platform/ui/WidgetMessageService.h"
#include "platform/ui/WidgetModalRunner.h"
#include "shell/ShellIcons.h"
#include "shell/ShutdownSignals.h"
#include "shell/dlg_SplashScreen.h"
#include "shell/frm_MainMenu.h"

#include <QApplication>
#include <memory>

namespace shelvix {

QString applicationTitle()
{
    return QStringLiteral("Quarvo POS Shelf Label Utility");
}

void setApplicationIdentity()
{
    // No display name: the window system would add it to every window's title, and each title
    // is the window's own caption. Task bars group the windows by the desktop entry.
    QApplication::setApplicationName(QStringLiteral("Shelvix"));
    QGuiApplication::setDesktopFileName(QStringLiteral("shelvix"));
    QApplication::setWindowIcon(ShellIcons::programIcon());
}

int runShelvix(int argc, char** argv)
{
    QApplication application(argc, argv);
    setApplicationIdentity();
    platform::WidgetMessageService messages;
    platform::WidgetModalRunner modals;
    platform::UiServices ui{messages, modals, applicationTitle()};

    // A request to end (SIGTERM and the like) closes the main window as the Close button does;
    // one that comes while the window is still loading ends the start once it has loaded.
    std::unique_ptr<TfrmMainMenu> mainWindow;
    bool endRequested = false;
    const ShutdownSignals shutdown([&] {
        endRequested = true;
        if (mainWindow)
            mainWindow->close();
    });

    auto splash = std::make_unique<TdlgSplashScreen>();
    splash->showPainted();

    try {
        mainWindow = std::make_unique<TfrmMainMenu>(ui, QApplication::applicationDirPath());
    } catch (const std::exception& error) {
        splash.reset();
        platform::StandardErrorBox::showApplicationError(ui, error);
        return 1;
    }
    splash.reset();

    QApplication::processEvents();
    if (!endRequested) {
        mainWindow->show();
        QApplication::exec();
    }
    // The windows go first, with the label table and the database connection; the lock is
    // released after this function returns.
    mainWindow.reset();
    return 0;
}

} // namespace shelvix
