#pragma once

#include <QChar>
#include <QDate>
#include <QString>

namespace shelvix::platform {

// Dates as the regional settings write them in numbers. Where the regional short date format
// names the month in words (the C locale's "d MMM yyyy", which a machine without a language
// setting has), there is no numeric date separator: day/month/year with '/' stands in.
namespace RegionalDate {

// The regional short date format when it writes the month as a number, otherwise "dd/MM/yyyy".
QString shortDateFormat();

// The separator between the numbers of the short date format ('/' when it has none).
QChar dateSeparator();

} // namespace RegionalDate

} // namespace shelvix::platform
