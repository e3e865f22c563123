#pragma once

#include "report/model/ColumnSetup.h"
#include "report/model/PageSetup.h"
#include "report/model/ReportBand.h"
#include "report/model/ReportSettings.h"

#include <QList>

namespace shelvix::report {

// The whole layout of a report: page, columns, the five bands and the report settings.
struct ReportLayout
{
    PageSetup page;
    ColumnSetup columns;
    QList<ReportBand> bands{
        {BandKind::Header, 0, true, {}}, {BandKind::ColumnHeader, 0, true, {}},
        {BandKind::Detail, 0, true, {}}, {BandKind::ColumnFooter, 0, true, {}},
        {BandKind::Footer, 0, true, {}},
    };
    ReportSettings settings;

    const ReportBand& band(BandKind kind) const { return bands[static_cast<int>(kind)]; }
    ReportBand& band(BandKind kind) { return bands[static_cast<int>(kind)]; }

    bool operator==(const ReportLayout&) const = default;
};

} // namespace shelvix::report
