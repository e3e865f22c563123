#pragma once

#include "MessageService.h"
#include "QtPrinters.h"
#include "ModalRunner.h"
#include "UiServices.h"

#include <deque>
#include <vector>

// Records every message box instead of showing it and answers from a script (OK, or the queued
// answers for questions; No when the script has run out).
class ScriptedMessageService : public MessageService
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

