#include "frm_MainMenuUnit.h"

#include "InstanceGuard.h"

int InstanceMutex = 0;

frm_MainMenuUnit::frm_MainMenuUnit()
{
    InstanceMutex = GuardInstance(QStringLiteral("RE_PRINT_SHELF_LABEL"));
}

frm_MainMenuUnit::~frm_MainMenuUnit()
{
    if (InstanceMutex > 0)
        ReleaseInstance(InstanceMutex);
    InstanceMutex = 0;
}
