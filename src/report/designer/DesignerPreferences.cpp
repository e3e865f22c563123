#include "report/designer/DesignerPreferences.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace shelvix::report {

namespace {

const QString Section = QStringLiteral("Designer");

} // namespace

QString DesignerPreferences::defaultFileName()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(QStringLiteral("designer.ini"));
}

DesignerPreferences DesignerPreferences::load(const QString& fileName)
{
    DesignerPreferences p;
    const platform::IniFile ini(fileName);
    p.geometry = QByteArray::fromBase64(
        ini.readString(Section, QStringLiteral("Geometry"), QString()).toLatin1());
    const int zoom = ini.readInteger(Section, QStringLiteral("Zoom"), p.zoomPercent);
    if (zoom == FitZoom || (zoom >= 25 && zoom <= 800))
        p.zoomPercent = zoom;
    p.gridVisible = ini.readInteger(Section, QStringLiteral("GridVisible"), 1) != 0;
    p.snapToGrid = ini.readInteger(Section, QStringLiteral("SnapToGrid"), 1) != 0;
    const int grid = ini.readInteger(Section, QStringLiteral("GridSize"), p.gridSize);
    if (grid >= 100 && grid <= 20000)
        p.gridSize = grid;
    return p;
}

void DesignerPreferences::save(const QString& fileName) const
{
    QDir().mkpath(QFileInfo(fileName).absolutePath());
    platform::IniFile ini(fileName);
    ini.writeString(Section, QStringLiteral("Geometry"), QString::fromLatin1(geometry.toBase64()));
    ini.writeInteger(Section, QStringLiteral("Zoom"), zoomPercent);
    ini.writeInteger(Section, QStringLiteral("GridVisible"), gridVisible ? 1 : 0);
    ini.writeInteger(Section, QStringLiteral("SnapToGrid"), snapToGrid ? 1 : 0);
    ini.writeInteger(Section, QStringLiteral("GridSize"), gridSize);
}

} // namespace shelvix::report
