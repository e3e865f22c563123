#include "platform/ui/ProgressWindow.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace shelvix::platform {

ProgressWindow::ProgressWindow(const QString& title, QWidget* parent)
    : m_title(title), m_parent(parent)
{
    m_clock.start();
}

ProgressWindow::~ProgressWindow()
{
    delete m_dialog;
}

bool ProgressWindow::advance(int done, int total)
{
    if (!m_dialog && m_clock.elapsed() >= ShowAfterMs && done < total) {
        m_dialog = new QProgressDialog(m_parent);
        m_dialog->setObjectName(QStringLiteral("JobProgress"));
        m_dialog->setWindowTitle(m_title);
        m_dialog->setCancelButtonText(QStringLiteral("Cancel"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        m_dialog->setMinimumWidth(320);
        m_dialog->show();
    }
    if (m_dialog) {
        m_dialog->setMaximum(qMax(1, total));
        m_dialog->setLabelText(QStringLiteral("Page %1 of %2").arg(done).arg(total));
        m_dialog->setValue(done);
        // Input goes to the progress window alone while it shows.
        QCoreApplication::processEvents();
        return !m_dialog->wasCanceled();
    }
    // Before the window shows, the windows repaint but take no input, so nothing else starts.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    return true;
}

} // namespace shelvix::platform
