/*
 * Plays a script for modal windows: exec records each dialog's object name and hands the dialog to
 * the oldest queued step, returning Rejected when none is left. Each progress window writes into
 * the runner's own list through a reference, so the runner must outlive it. It also keeps the
 * Cancel threshold that was set when it started.
 */
#include "support/ScriptedModalRunner.h"

#include <QDialog>

namespace shelvix::test {

int ScriptedModalRunner::exec(QDialog& dialog)
{
    m_shown.push_back(dialog.objectName());
    if (m_steps.empty())
        return QDialog::Rejected;
    Step step = std::move(m_steps.front());
    m_steps.erase(m_steps.begin());
    return step(dialog);
}

namespace {

class ScriptedProgress : public platform::JobProgress
{
public:
    ScriptedProgress(std::vector<ScriptedModalRunner::ProgressStep>& steps, int cancelAfter)
        : m_steps(steps), m_cancelAfter(cancelAfter)
    {
    }

    bool advance(int done, int total) override
    {
        m_steps.push_back({done, total});
        // Cancels once done reaches the threshold: with 3, done 2 continues and done 3 cancels. 0
        // never cancels.
        return m_cancelAfter == 0 || done < m_cancelAfter;
    }

private:
    std::vector<ScriptedModalRunner::ProgressStep>& m_steps;
    int m_cancelAfter;
};

} // namespace

std::unique_ptr<platform::JobProgress> ScriptedModalRunner::startProgress(const QString& title,
                                                                          QWidget*)
{
    m_progressTitles.push_back(title);
    return std::make_unique<ScriptedProgress>(m_progressSteps, m_cancelAfter);
}

} // namespace shelvix::test
