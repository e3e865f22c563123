#pragma once

#include <QByteArray>
#include <QStringView>

namespace shelvix::report {

// Text as RTF writes it: backslashes and braces escaped, a tab as \tab, other control characters
// left out, and every character outside ASCII as \uN? (N its UTF-16 unit as a signed number, '?'
// the fallback for readers without Unicode; a character beyond the 16-bit range as its two
// surrogates), so no text can end a group or start a control word.
namespace RtfText {

QByteArray escape(QStringView text);
void appendEscaped(QByteArray& out, QStringView text);

} // namespace RtfText

} // namespace shelvix::report
