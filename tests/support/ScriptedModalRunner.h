#pragma once

#include "platform/ui/ModalRunner.h"

#include <QString>
#include <functional>
#include <vector>

class QDialog;

namespace shelvix::test {

// Runs modal windows without blocking: each dialog shown is recorded by object name and handed to
// the scripted step (if any), whose return value is the dialog's result.
class ScriptedModalRunner : public platform::ModalRunner
{
public:
    using Step = std::function<int(QDialog&)>;

    int exec(QDialog& dialog) override;

    void onNext(Step step) { m_steps.push_back(std::move(step)); }
    const std::vector<QString>& shown() const { return m_shown; }

private:
    std::vector<Step> m_steps;
    std::vector<QString> m_shown;
};

} // namespace shelvix::test
