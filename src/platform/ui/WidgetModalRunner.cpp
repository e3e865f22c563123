/*
 * Runs dialogs with QDialog::exec, and gives each long job a new ProgressWindow that the caller
 * owns through the returned pointer.
 */
#include "platform/ui/WidgetModalRunner.h"

#include "platform/ui/ProgressWindow.h"

#include <QDialog>

namespace shelvix::platform {

int WidgetModalRunner::exec(QDialog& dialog)
{
    return dialog.exec();
}

std::unique_ptr<JobProgress> WidgetModalRunner::startProgress(const QString& title, QWidget* parent)
{
    return std::make_unique<ProgressWindow>(title, parent);
}

} // namespace shelvix::platform
