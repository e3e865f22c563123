#pragma once

namespace shelvix {

// Start and end of the main window's unit: its initialization takes the single-instance lock
// "RE_PRINT_SHELF_LABEL" (a second copy ends there with exit code 0), its finalization releases it.
class frm_MainMenuUnit
{
public:
    frm_MainMenuUnit();
    ~frm_MainMenuUnit();
    frm_MainMenuUnit(const frm_MainMenuUnit&) = delete;
    frm_MainMenuUnit& operator=(const frm_MainMenuUnit&) = delete;
};

// The handle of the single-instance lock; 0 when there is none.
extern int InstanceMutex;

} // namespace shelvix
