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

    QLabel* Image1;
    QFrame* Bevel1;
    QLabel* Label1;
};

} // namespace shelvix
