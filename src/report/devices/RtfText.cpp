/*
 * Escapes text for RTF one UTF-16 unit at a time. appendEscaped appends to a caller's buffer, and
 * escape wraps it to build a fresh one.
 */
#include "report/devices/RtfText.h"

namespace shelvix::report {

namespace RtfText {

void appendEscaped(QByteArray& out, QStringView text)
{
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out.append('\\');
            out.append(static_cast<char>(u));
        } else if (u == '\t')
            out.append("\\tab ");
        else if (u < 0x20 || u == 0x7F)
            continue;
        else if (u < 0x80)
            out.append(static_cast<char>(u));
        else {
            out.append("\\u");
            out.append(QByteArray::number(static_cast<qint16>(u)));
            out.append('?');
        }
    }
}

QByteArray escape(QStringView text)
{
    QByteArray out;
    out.reserve(text.size() + 8);
    appendEscaped(out, text);
    return out;
}

} // namespace RtfText

} // namespace shelvix::report
