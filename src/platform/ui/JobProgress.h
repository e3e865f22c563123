#pragma once

namespace shelvix::platform {

// The progress of one long job (printing, exporting) as the operator sees it: pages done of the
// total, and a way to stop. Ending the object ends the window.
class JobProgress
{
public:
    virtual ~JobProgress() = default;
    // Called after each page. Keeps the program's windows drawn, and returns false once the
    // operator has asked to stop, so the job stops at this page boundary.
    virtual bool advance(int done, int total) = 0;
};

} // namespace shelvix::platform
