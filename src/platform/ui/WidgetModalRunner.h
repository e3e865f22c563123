#pragma once

#include "platform/ui/ModalRunner.h"

namespace shelvix::platform {

// Shows a modal window for real, nesting the event loop until it closes.
class WidgetModalRunner : public ModalRunner
{
public:
    int exec(QDialog& dialog) override;
};

} // namespace shelvix::platform
