/*
 * Builds the "Loading ..." dialog, with a sunken frame, the 32-pixel program icon and a bold
 * caption, at fixed size and position. showPainted makes the window visible before the load
 * begins: it runs the event loop until the window is exposed or the wait runs out, then paints at
 * once.
 */
#include "shell/dlg_SplashScreen.h"

#include "shell/ShellIcons.h"
#include "shell/WindowFont.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFrame>
#include <QLabel>
#include <QWindow>

namespace shelvix {

TdlgSplashScreen::TdlgSplashScreen(QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::CustomizeWindowHint)
{
    setObjectName(QStringLiteral("dlgSplashScreen"));
    setWindowTitle(QStringLiteral("Loading ..."));
    setFont(WindowFont::standard());
    setFixedSize(320, 72);
    move(304, 334);

    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Box | QFrame::Sunken);
    Bevel1->setGeometry(16, 8, 289, 50);

    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(ShellIcons::programPixmap(32));
    Image1->setGeometry(24, 16, 32, 32);

    Label1 = new QLabel(QStringLiteral("Quarvo POS Shelf Label Utilities"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont bold = WindowFont::standard();
    bold.setPixelSize(13);
    bold.setBold(true);
    Label1->setFont(bold);
    Label1->setGeometry(64, 24, 240, 16); // room for the caption in either window font
}

void TdlgSplashScreen::showPainted(int maxWaitMs)
{
    show();
    const QDeadlineTimer deadline(maxWaitMs);
    // The window handle may still be null just after show(). Events are handled in slices of at
    // most 20 ms so the deadline is checked often.
    while (!deadline.hasExpired() && !(windowHandle() && windowHandle()->isExposed()))
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    // Painted now, not when the event loop next runs: that is after the load.
    repaint();
    // Handles the paint that follows while leaving user input queued, so no click is acted on
    // during the start.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

} // namespace shelvix
