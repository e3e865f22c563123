#pragma once

#include <QString>
#include <optional>

namespace shelvix::report {

// The zoom the operator last chose in the preview, kept between openings in "preview.ini" in the
// user's configuration folder, apart from the program's settings files.
struct PreviewPreferences
{
    enum class Zoom
    {
        Percent,
        WholePage,
        PageWidth
    };

    // Empty until the operator first chooses a zoom: the template's own zoom applies.
    std::optional<Zoom> zoom;
    int percent = 100;

    // <configuration folder>/preview.ini (QStandardPaths::AppConfigLocation).
    static QString defaultFileName();
    // A missing file or unreadable values give no remembered zoom.
    static PreviewPreferences load(const QString& fileName);
    // Raises "Unable to write to ..." when the file cannot be written.
    void save(const QString& fileName) const;
};

} // namespace shelvix::report
