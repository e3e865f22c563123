#pragma once

#include "ModalRunner.h"

// Shows a modal window for real, nesting the event loop until it closes.
class WidgetModalRunner : public ModalRunner
{
public:
    int exec(QDialog& dialog) override;
};
