/*
 * Checks a printer calibration's four values against their ranges and turns them into a transform
 * of the page. problem() tests the offsets and then the scales, and stops at the first value that
 * fails. check() turns that sentence into an AppError, and transform() turns the percents into
 * factors and the millimetres into the page's micrometres.
 */
#include "report/printer/PrinterCalibration.h"

#include "platform/errors/AppError.h"
#include "report/model/Micrometres.h"

#include <cmath>

namespace shelvix::report {

namespace {

QString outOfRange(const QString& what, double min, double max, const QString& unit, double value)
{
    return QStringLiteral("The %1 must be from %2 to %3 %4, not %5")
        .arg(what, QString::number(min), QString::number(max), unit, QString::number(value));
}

bool within(double value, double min, double max)
{
    // isfinite rejects NaN and infinities before the bounds are compared.
    return std::isfinite(value) && value >= min && value <= max;
}

} // namespace

QString PrinterCalibration::problem() const
{
    const QString mm = QStringLiteral("mm");
    const QString percent = QStringLiteral("%");
    // Only the first failure is reported, so a calibration with both offsets wrong names only the
    // offset to the right.
    if (!within(offsetX, -MaxOffset, MaxOffset))
        return outOfRange(QStringLiteral("offset to the right"), -MaxOffset, MaxOffset, mm,
                          offsetX);
    if (!within(offsetY, -MaxOffset, MaxOffset))
        return outOfRange(QStringLiteral("offset down"), -MaxOffset, MaxOffset, mm, offsetY);
    if (!within(scaleX, MinScale, MaxScale))
        return outOfRange(QStringLiteral("scale across"), MinScale, MaxScale, percent, scaleX);
    if (!within(scaleY, MinScale, MaxScale))
        return outOfRange(QStringLiteral("scale down"), MinScale, MaxScale, percent, scaleY);
    return QString();
}

void PrinterCalibration::check() const
{
    const QString text = problem();
    if (!text.isEmpty())
        throw platform::AppError(text);
}

QTransform PrinterCalibration::transform() const
{
    // The scale applies before the translation: a page point x goes to scaleX/100·x plus the
    // offset in micrometres, so 100.2 percent becomes a factor of 1.002.
    return QTransform(scaleX / 100.0, 0, 0, scaleY / 100.0,
                      offsetX * Units::MicrometresPerMillimetre,
                      offsetY * Units::MicrometresPerMillimetre);
}

} // namespace shelvix::report
