#pragma once

#include "platform/data/FieldDef.h"

#include <QDateTime>
#include <QString>
#include <QVariant>

namespace shelvix::platform {

// How the value of a field becomes the text and the date-time that the program copies into
// label rows.
namespace FieldValue {

// The zero date: what an empty date-time field reads as; it lies before any real date.
QDateTime zeroDate();

// A float in the general format with up to 15 significant digits, in the shortest form:
// "12.5", "3", "1E20", "1.5E-5"; the decimal separator follows the regional settings.
QString formatFloat(double value);

// The value as text: text as stored (fixed text without its trailing blanks), a float by
// formatFloat, an integer in decimal, a date-time as the short date (and the time when it is
// not midnight); an empty value gives empty text.
QString toText(const QVariant& value, FieldType type);

// The value as a date-time; an empty value gives the zero date. Text values (databases without a
// date type keep dates as text) are read in the ISO form. Throws ConversionError otherwise.
QDateTime toDateTime(const QVariant& value);

// The field type that best describes a value of a field nobody declared.
FieldType typeOfValue(const QVariant& value);

} // namespace FieldValue

} // namespace shelvix::platform
