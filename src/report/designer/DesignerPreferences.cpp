/*
 * Reads and writes the designer's preferences through PreferencesFile, all under one "Designer"
 * section. Geometry is stored as Base64 text and the flags as 1 or 0, and load keeps the default
 * for a zoom outside its range.
 */
#include "report/designer/DesignerPreferences.h"

#include "report/preview/PreferencesFile.h"

#include <limits>

namespace shelvix::report {

namespace {

const QString Section = QStringLiteral("Designer");

} // namespace

QString DesignerPreferences::defaultFileName()
{
    return PreferencesFile::inConfigFolder(QStringLiteral("designer.ini"));
}

DesignerPreferences DesignerPreferences::load(const QString& fileName)
{
    DesignerPreferences p;
    const PreferencesFile file(fileName, Section);
    p.geometry = QByteArray::fromBase64(file.text(QStringLiteral("Geometry")).toLatin1());
    // Read over the full int range so that the check below decides: only FitZoom (0) or 25 to 800
    // percent replace the default, so a stored 900 keeps the fit zoom.
    const int zoom = file.integer(QStringLiteral("Zoom"), p.zoomPercent,
                                  std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    if (zoom == FitZoom || (zoom >= 25 && zoom <= 800))
        p.zoomPercent = zoom;
    p.gridVisible = file.flag(QStringLiteral("GridVisible"), true);
    p.snapToGrid = file.flag(QStringLiteral("SnapToGrid"), true);
    // Unlike the zoom, the grid size's bounds of 100 to 20000 micrometres are handed to the reader
    // itself.
    p.gridSize = file.integer(QStringLiteral("GridSize"), p.gridSize, 100, 20000);
    return p;
}

void DesignerPreferences::save(const QString& fileName) const
{
    PreferencesFile file(fileName, Section);
    // Base64 as Latin-1 text, the inverse of the decoding in load.
    file.write(QStringLiteral("Geometry"), QString::fromLatin1(geometry.toBase64()));
    file.write(QStringLiteral("Zoom"), zoomPercent);
    file.write(QStringLiteral("GridVisible"), gridVisible ? 1 : 0);
    file.write(QStringLiteral("SnapToGrid"), snapToGrid ? 1 : 0);
    file.write(QStringLiteral("GridSize"), gridSize);
}

} // namespace shelvix::report
