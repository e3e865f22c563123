/*
 * Records each message and then answers it. An OK-only box gets Ok without using the script; a
 * question takes the next queued answer, or No once the queue is empty.
 */
#include "support/ScriptedMessageService.h"

namespace shelvix::test {

platform::MessageService::Answer ScriptedMessageService::show(const Message& message)
{
    m_shown.push_back(message);
    if (message.buttons == Buttons::Ok)
        return Answer::Ok;
    if (m_answers.empty())
        return Answer::No;
    const Answer answer = m_answers.front();
    m_answers.pop_front();
    return answer;
}

} // namespace shelvix::test
