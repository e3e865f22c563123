#pragma once

#include "report/model/Micrometres.h"

#include <QByteArray>
#include <QString>

namespace shelvix::report {

// The designer's own preferences: window geometry, zoom and grid. They live in "designer.ini"
// in the user's configuration folder, apart from the program's settings files.
struct DesignerPreferences
{
    static constexpr int FitZoom = 0; // zoom percent 0: fit the label to the window

    QByteArray geometry;       // empty: the window's first opening
    int zoomPercent = FitZoom; // the first opening fits the label to the window
    bool gridVisible = true;
    bool snapToGrid = true;
    Micrometres gridSize = 1000;

    // <configuration folder>/designer.ini (QStandardPaths::AppConfigLocation).
    static QString defaultFileName();
    // Missing or unreadable values keep their defaults.
    static DesignerPreferences load(const QString& fileName);
    // Raises "Unable to write to ..." when the file cannot be written.
    void save(const QString& fileName) const;
};

} // namespace shelvix::report
