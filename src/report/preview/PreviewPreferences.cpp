#include "report/preview/PreviewPreferences.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace shelvix::report {

namespace {

const QString Section = QStringLiteral("Preview");
const QString ZoomKey = QStringLiteral("Zoom");
const QString PercentKey = QStringLiteral("ZoomPercent");

} // namespace

QString PreviewPreferences::defaultFileName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("preview.ini"));
}

PreviewPreferences PreviewPreferences::load(const QString& fileName)
{
    PreviewPreferences p;
    const platform::IniFile ini(fileName);
    const QString zoom = ini.readString(Section, ZoomKey, QString());
    if (zoom.compare(QLatin1String("WholePage"), Qt::CaseInsensitive) == 0)
        p.zoom = Zoom::WholePage;
    else if (zoom.compare(QLatin1String("PageWidth"), Qt::CaseInsensitive) == 0)
        p.zoom = Zoom::PageWidth;
    else if (zoom.compare(QLatin1String("Percent"), Qt::CaseInsensitive) == 0) {
        const int percent = ini.readInteger(Section, PercentKey, 0);
        if (percent >= 10 && percent <= 1000) {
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
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    platform::IniFile ini(fileName);
    const char* names[] = {"Percent", "WholePage", "PageWidth"};
    ini.writeString(Section, ZoomKey, QString::fromLatin1(names[static_cast<int>(*zoom)]));
    ini.writeInteger(Section, PercentKey, percent);
}

} // namespace shelvix::report
