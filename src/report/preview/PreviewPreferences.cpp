/*
 * Loads and saves the remembered preview zoom as two keys, Zoom and ZoomPercent, in the Preview
 * section of an INI file through PreferencesFile.
 */
#include "report/preview/PreviewPreferences.h"

#include "report/preview/PreferencesFile.h"

namespace shelvix::report {

namespace {

const QString Section = QStringLiteral("Preview");
const QString ZoomKey = QStringLiteral("Zoom");
const QString PercentKey = QStringLiteral("ZoomPercent");

} // namespace

QString PreviewPreferences::defaultFileName()
{
    return PreferencesFile::inConfigFolder(QStringLiteral("preview.ini"));
}

PreviewPreferences PreviewPreferences::load(const QString& fileName)
{
    PreviewPreferences p;
    const PreferencesFile file(fileName, Section);
    const QString zoom = file.text(ZoomKey);
    // Names compare case-insensitively. A missing key reads as empty, matches none and leaves zoom
    // empty.
    if (zoom.compare(QLatin1String("WholePage"), Qt::CaseInsensitive) == 0)
        p.zoom = Zoom::WholePage;
    else if (zoom.compare(QLatin1String("PageWidth"), Qt::CaseInsensitive) == 0)
        p.zoom = Zoom::PageWidth;
    else if (zoom.compare(QLatin1String("Percent"), Qt::CaseInsensitive) == 0) {
        // The range 10 to 1000 matches the preview's zoom limits. A missing or out-of-range
        // percent reads as 0 and leaves no remembered zoom at all, rather than a default percent.
        const int percent = file.integer(PercentKey, 0, 10, 1000);
        if (percent != 0) {
            p.zoom = Zoom::Percent;
            p.percent = percent;
        }
    }
    return p;
}

void PreviewPreferences::save(const QString& fileName) const
{
    if (!zoom)
        return;
    PreferencesFile file(fileName, Section);
    // Indexed by the enum's order (Percent, WholePage, PageWidth). The percent is written for the
    // fit modes too.
    const char* names[] = {"Percent", "WholePage", "PageWidth"};
    file.write(ZoomKey, QString::fromLatin1(names[static_cast<int>(*zoom)]));
    file.write(PercentKey, percent);
}

} // namespace shelvix::report
