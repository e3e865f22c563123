#pragma once

#include "platform/ui/JobProgress.h"
#include "platform/ui/ModalRunner.h"

namespace shelvix::platform {

// Shows a modal window for real, nesting the event loop until it closes, and a long job's
// progress window.
class WidgetModalRunner : public ModalRunner
{
public:
    int exec(QDialog& dialog) override;
    std::unique_ptr<JobProgress> startProgress(const QString& title, QWidget* parent) override;
};

} // namespace shelvix::platform
