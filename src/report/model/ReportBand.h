#pragma once

#include "report/model/Micrometres.h"
#include "report/model/ReportElement.h"

#include <QList>

namespace shelvix::report {

enum class BandKind
{
    Header,
    ColumnHeader,
    Detail,
    ColumnFooter,
    Footer
};

// A band of the report and its elements, in their stored (drawing) order.
struct ReportBand
{
    BandKind kind = BandKind::Detail;
    Micrometres height = 0;
    bool fixedHeight = true;
    QList<ReportElement> elements;

    bool operator==(const ReportBand&) const = default;
};

} // namespace shelvix::report
