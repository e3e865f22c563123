#pragma once

#include <QDate>
#include <QString>

namespace shelvix::labels {

// Texts the item lookup and the shelf-file import write into label rows.
namespace LabelText {

// The text without its leading and trailing blanks and control characters (every character
// whose code is 32 or less).
QString trimmed(const QString& text);

// The date as "dd/mm/yyyy" with the regional numeric date separator in place of "/".
QString date(const QDate& date);

} // namespace LabelText

} // namespace shelvix::labels
