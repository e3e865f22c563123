#pragma once

#include <QByteArray>
#include <QStringView>

namespace shelvix::report {

// Field data for ZPL, read by the printer with ^FH (hexadecimal escapes introduced by '_') and
// ^CI28 (UTF-8): every byte that could end or change the command stream ('^', '~'), the escape
// character itself, control characters and every byte of a character outside ASCII is written
// as _XX, so no text of a label can become a command.
namespace ZplFieldData {

QByteArray escaped(QStringView text);

} // namespace ZplFieldData

} // namespace shelvix::report
