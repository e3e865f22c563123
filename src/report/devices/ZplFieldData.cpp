/*
 * Escapes label text byte by byte after converting it to UTF-8, turning each byte that needs an
 * escape into three bytes.
 */
#include "report/devices/ZplFieldData.h"

#include <QString>

namespace shelvix::report {

namespace ZplFieldData {

QByteArray escaped(QStringView text)
{
    static constexpr char Hex[] = "0123456789ABCDEF";
    const QByteArray utf8 = text.toUtf8();
    QByteArray out;
    out.reserve(utf8.size() + 8);
    for (const char c : utf8) {
        const auto byte = static_cast<unsigned char>(c);
        // For example, "é" becomes "_C3_A9" and "^" becomes "_5E", while other printable ASCII
        // passes unchanged.
        if (byte < 0x20 || byte >= 0x7f || c == '^' || c == '~' || c == '_' || c == '\\') {
            out.append('_');
            out.append(Hex[byte >> 4]);
            out.append(Hex[byte & 0x0f]);
        } else {
            out.append(c);
        }
    }
    return out;
}

} // namespace ZplFieldData

} // namespace shelvix::report
