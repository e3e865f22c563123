#pragma once

#include "ScriptedMessageService.h"
#include "ScriptedModalRunner.h"
#include "UiServices.h"

// The UI seams of a window under test, answered by script.
struct ScriptedUi
{
    ScriptedMessageService messages;
    ScriptedModalRunner modals;
    UiServices services{messages, modals, QStringLiteral("Quarvo POS Shelf Label Utility")};
};
