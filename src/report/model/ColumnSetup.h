#pragma once

#include "report/model/Micrometres.h"

#include <QList>

namespace shelvix::report {

enum class ColumnTraversal
{
    LeftToRight,
    TopToBottom
};

// Columns of the detail band. Positions are the left edges of the columns, measured from the
// paper's left edge.
struct ColumnSetup
{
    int count = 1;
    QList<Micrometres> positions{6350};
    Micrometres width = 197300;
    ColumnTraversal traversal = ColumnTraversal::LeftToRight;

    bool operator==(const ColumnSetup&) const = default;
};

} // namespace shelvix::report
