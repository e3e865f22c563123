/*
 * Holds the program's single-instance lock: the constructor takes it by a fixed name, the
 * destructor releases any held handle.
 */
#include "shell/frm_MainMenuUnit.h"

#include "platform/ui/InstanceGuard.h"

namespace shelvix {

int InstanceMutex = 0;

frm_MainMenuUnit::frm_MainMenuUnit()
{
    InstanceMutex = platform::GuardInstance(QStringLiteral("RE_PRINT_SHELF_LABEL"));
}

frm_MainMenuUnit::~frm_MainMenuUnit()
{
    if (InstanceMutex > 0)
        platform::ReleaseInstance(InstanceMutex);
    InstanceMutex = 0;
}

} // namespace shelvix
