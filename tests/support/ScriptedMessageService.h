#pragma once

#include "platform/ui/MessageService.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiServices.h"
#include "support/QtPrinters.h"

#include <deque>
#include <vector>

namespace shelvix::test {

// Records every message box instead of showing it and answers from a script (OK, or the queued
// answers for questions; No when the script has run out).
class ScriptedMessageService : public platform::MessageService
{
public:
    Answer show(const Message& message) override;

    void queueAnswer(Answer answer) { m_answers.push_back(answer); }
    const std::vector<Message>& shown() const { return m_shown; }
    void clear() { m_shown.clear(); }

private:
    std::vector<Message> m_shown;
    std::deque<Answer> m_answers;
};

} // namespace shelvix::test
