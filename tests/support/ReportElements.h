#pragma once

#include "report/model/ReportElement.h"

#include <QRect>
#include <QString>

namespace shelvix::test {

// An element of a kind and name in a box (micrometres from its band's corner), everything else
// as a new element has it: the starting point of the tests' hand-made layouts.
inline report::ReportElement element(report::ElementKind kind, const QString& name, QRect box)
{
    report::ReportElement e;
    e.kind = kind;
    e.name = name;
    e.left = box.left();
    e.top = box.top();
    e.width = box.width();
    e.height = box.height();
    return e;
}

} // namespace shelvix::test
