#pragma once

#include "platform/ui/JobProgress.h"
#include "platform/ui/ModalRunner.h"

#include <QString>
#include <functional>
#include <vector>

class QDialog;

namespace shelvix::test {

// Runs modal windows without blocking: each dialog shown is recorded by object name and handed to
// the scripted step (if any), whose return value is the dialog's result. Progress windows record
// every page reported, and the operator's Cancel comes once a set number of pages is done.
class ScriptedModalRunner : public platform::ModalRunner
{
public:
    using Step = std::function<int(QDialog&)>;

    struct ProgressStep
    {
        int done;
        int total;
    };

    int exec(QDialog& dialog) override;
    std::unique_ptr<platform::JobProgress> startProgress(const QString& title,
                                                         QWidget* parent) override;

    void onNext(Step step) { m_steps.push_back(std::move(step)); }
    const std::vector<QString>& shown() const { return m_shown; }

    // The operator presses Cancel once this many pages are done (0: never).
    void cancelProgressAfter(int pages) { m_cancelAfter = pages; }
    // The titles of the progress windows started, and the pages they were told of.
    const std::vector<QString>& progressTitles() const { return m_progressTitles; }
    const std::vector<ProgressStep>& progressSteps() const { return m_progressSteps; }

private:
    std::vector<Step> m_steps;
    std::vector<QString> m_shown;
    int m_cancelAfter = 0;
    std::vector<QString> m_progressTitles;
    std::vector<ProgressStep> m_progressSteps;
};

} // namespace shelvix::test
