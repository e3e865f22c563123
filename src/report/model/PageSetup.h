#pragma once

#include "report/model/Micrometres.h"

#include <QString>

namespace shelvix::report {

enum class Orientation
{
    Portrait,
    Landscape
};

// Paper, margins and printer settings of a report.
struct PageSetup
{
    QString paperName = QStringLiteral("A4");
    int paperSizeCode = 9;
    Micrometres paperWidth = 210000; // as in portrait
    Micrometres paperHeight = 297000;
    Orientation orientation = Orientation::Portrait;
    Micrometres marginLeft = 6350;
    Micrometres marginTop = 6350;
    Micrometres marginRight = 6350;
    Micrometres marginBottom = 6350;
    QString printerName; // empty: the system's default printer
    QString binName = QStringLiteral("Default");
    QString jobName = QStringLiteral("Report");

    // The paper's size as it lies for printing.
    Micrometres pageWidth() const
    {
        return orientation == Orientation::Portrait ? paperWidth : paperHeight;
    }
    Micrometres pageHeight() const
    {
        return orientation == Orientation::Portrait ? paperHeight : paperWidth;
    }
    Micrometres printableHeight() const { return pageHeight() - marginTop - marginBottom; }

    bool operator==(const PageSetup&) const = default;
};

} // namespace shelvix::report
