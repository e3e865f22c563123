#pragma once

#include <QString>

namespace shelvix::platform {

class MessageService;
class ModalRunner;

// What a window needs to talk to the operator: the message boxes, the modal windows and the
// application title that the standard error box carries.
struct UiServices
{
    MessageService& messages;
    ModalRunner& modals;
    QString applicationTitle;
};

} // namespace shelvix::platform
