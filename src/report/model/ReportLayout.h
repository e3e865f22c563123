#pragma once

#include "ColumnSetup.h"
#include "PageSetup.h"
#include "ReportBand.h"
#include "ReportSettings.h"

#include <QList>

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
