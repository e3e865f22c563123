#pragma once

#include "report/model/Micrometres.h"

namespace shelvix::report {

// How a job fills its label sheets, chosen when printing rather than stored in the template.
struct LabelPrintOptions
{
    // The first label slot (from 1) used on the first page, so a sheet with labels already
    // peeled off is used up: slots 1 .. startAt-1 of the first page stay empty. Taken as at most
    // the labels a page holds.
    int startAt = 1;
    // Each row becomes this many labels one after the other (the whole job's copies are the
    // printer's, apart from this).
    int copiesEach = 1;
    // A thin frame around every label slot of every page, to test a layout against a sheet.
    bool outline = false;

    // The outline's pen: thin enough to stay inside the gaps of real sheets.
    static constexpr Micrometres OutlinePen = 100;
    static constexpr int MaxCopiesEach = 999;

    bool operator==(const LabelPrintOptions&) const = default;
};

} // namespace shelvix::report
