#pragma once

#include <QString>

namespace shelvix::report {

// Report-wide settings that a template carries besides its layout.
struct ReportSettings
{
    QString units = QStringLiteral("mm");
    bool autoStop = false;
    bool cachePages = true;
    QString deviceType = QStringLiteral("Screen");
    int previewZoom = 100;
    bool outlineEnabled = true;
    bool outlineVisible = false;
    bool textSearch = false;
    bool allowPrintToFile = false;

    bool operator==(const ReportSettings&) const = default;
};

} // namespace shelvix::report
