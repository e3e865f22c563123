#pragma once

#include "platform/ui/MessageService.h"

namespace shelvix::platform {

// Message boxes as real modal windows. On a platform without a screen (offscreen, minimal),
// where nobody could answer a box, the message goes to standard error instead and the default
// answer is taken (OK; No for a question).
class WidgetMessageService : public MessageService
{
public:
    Answer show(const Message& message) override;
};

} // namespace shelvix::platform
