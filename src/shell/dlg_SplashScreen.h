#pragma once

#include <QDialog>

class QFrame;
class QLabel;

namespace shelvix {

// The small "Loading ..." window shown while the main window loads. It has no behaviour.
class TdlgSplashScreen : public QDialog
{
    Q_OBJECT
public:
    explicit TdlgSplashScreen(QWidget* parent = nullptr);

    // Shows the window and paints it before returning: the load that follows keeps the event
    // loop busy, and a window system that exposes the window later (X11) would otherwise leave
    // it an empty box for the whole load. Waits at most maxWaitMs for the window to be exposed.
    void showPainted(int maxWaitMs = 2000);

    QLabel* Image1;
    QFrame* Bevel1;
    QLabel* Label1;
};

} // namespace shelvix
