#pragma once

#include "platform/ui/UiServices.h"
#include "support/ScriptedMessageService.h"
#include "support/ScriptedModalRunner.h"

namespace shelvix::test {

// The UI seams of a window under test, answered by script.
struct ScriptedUi
{
    ScriptedMessageService messages;
    ScriptedModalRunner modals;
    platform::UiServices services{messages, modals,
                                  QStringLiteral("Quarvo POS Shelf Label Utility")};
};

} // namespace shelvix::test
