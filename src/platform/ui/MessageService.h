#pragma once

#include <QString>

namespace shelvix::platform {

// Every message box of the program goes through this interface, so that tests can answer them
// without a window ever blocking.
class MessageService
{
public:
    enum class Icon
    {
        Error,
        Warning,
        Information,
        Confirmation
    };
    enum class Buttons
    {
        Ok,
        YesNo,
        YesNoCancel
    };
    enum class Answer
    {
        Ok,
        Yes,
        No,
        Cancel
    };

    struct Message
    {
        Icon icon = Icon::Information;
        QString title;
        QString text;
        Buttons buttons = Buttons::Ok;
    };

    virtual ~MessageService() = default;
    // Shows the message modally and returns the button the operator chose.
    virtual Answer show(const Message& message) = 0;
};

} // namespace shelvix::platform
