#pragma once

#include "report/model/ColumnSetup.h"
#include "report/model/PageSetup.h"

namespace shelvix::report {

// The page settings that the designer's page setup edits as one step: paper, orientation,
// margins, columns and the height of the detail band (the label's height).
struct PageDesign
{
    PageSetup page;
    ColumnSetup columns;
    Micrometres bandHeight = 0;

    bool operator==(const PageDesign&) const = default;
};

} // namespace shelvix::report
