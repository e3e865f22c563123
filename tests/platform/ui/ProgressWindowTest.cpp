/*
 * Checks the job progress window. The window appears only once a job has run longer than
 * ProgressWindow::ShowAfterMs. It is a modal QProgressDialog titled after the job and labelled
 * "Page N of M". Its Cancel button makes the next advance return false, and destroying the
 * ProgressWindow closes it. progressWindow finds the window among the visible top-level widgets by
 * its object name.
 */
#include "platform/ui/ProgressWindow.h"

#include <QApplication>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QThread>
#include <QWidget>
#include <gtest/gtest.h>

namespace shelvix::platform {

namespace {

// Returns the visible top-level widget named "JobProgress", or null when none is shown.
QProgressDialog* progressWindow()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        if (w->objectName() == QLatin1String("JobProgress") && w->isVisible())
            return qobject_cast<QProgressDialog*>(w);
    }
    return nullptr;
}

TEST(ProgressWindow, ShowsOnlyForAJobLongerThanHalfASecond)
{
    QWidget owner;
    {
        // A job that finishes before the delay never shows a window, even across several advances.
        ProgressWindow quick(QStringLiteral("Printing"), &owner);
        EXPECT_TRUE(quick.advance(1, 3));
        EXPECT_TRUE(quick.advance(3, 3));
        EXPECT_EQ(progressWindow(), nullptr);
    }
    ProgressWindow slow(QStringLiteral("Exporting"), &owner);
    EXPECT_TRUE(slow.advance(1, 10));
    EXPECT_EQ(progressWindow(), nullptr);
    // Sleeps past the delay; the window then appears at the next advance call.
    QThread::msleep(ProgressWindow::ShowAfterMs + 50);
    EXPECT_TRUE(slow.advance(2, 10));
    QProgressDialog* shown = progressWindow();
    ASSERT_NE(shown, nullptr);
    EXPECT_EQ(shown->windowTitle(), QStringLiteral("Exporting"));
    EXPECT_EQ(shown->labelText(), QStringLiteral("Page 2 of 10"));
    EXPECT_EQ(shown->value(), 2);
    EXPECT_EQ(shown->maximum(), 10);
    EXPECT_TRUE(shown->isModal());
}

TEST(ProgressWindow, CancelStopsTheJobAtTheNextPageAndEndingItClosesTheWindow)
{
    QWidget owner;
    {
        ProgressWindow window(QStringLiteral("Printing"), &owner);
        QThread::msleep(ProgressWindow::ShowAfterMs + 50);
        ASSERT_TRUE(window.advance(1, 5));
        QProgressDialog* shown = progressWindow();
        ASSERT_NE(shown, nullptr);
        QPushButton* cancel = shown->findChild<QPushButton*>();
        ASSERT_NE(cancel, nullptr);
        EXPECT_EQ(cancel->text(), QStringLiteral("Cancel"));
        cancel->click();
        // After Cancel is clicked, the next advance returns false, telling the job to stop at that
        // page.
        EXPECT_FALSE(window.advance(2, 5));
    }
    // Leaving the scope destroyed the ProgressWindow, which must have closed its dialog.
    EXPECT_EQ(progressWindow(), nullptr);
}

} // namespace

} // namespace shelvix::platform
