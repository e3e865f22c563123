/*
 * Parses a settings value into an int. An optional sign and a "0x" prefix fix the base and the
 * upper bound. The digits then build up in 64 bits and are checked after each one, so a value too
 * large is refused before the sum can overflow.
 */
#include "platform/ini/IniInteger.h"

#include <limits>

namespace shelvix::platform {

std::optional<int> parseIniInteger(const QString& text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negative = t[i] == QLatin1Char('-');
        ++i;
    }
    int base = 10;
    if (t.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // A sign or a prefix with nothing after it, such as "-" or "0x", is not a number.
    if (i >= t.size())
        return std::nullopt;
    // Hexadecimal spells the 32 bits, so 0xFFFFFFFF is -1; decimal must fit a signed 32-bit int.
    const unsigned long long limit =
        base == 16 ? 0xFFFFFFFFull
                   : unsigned(std::numeric_limits<int>::max()) + (negative ? 1u : 0u);
    unsigned long long value = 0;
    for (; i < t.size(); ++i) {
        // Only ASCII digits count, since QChar::isDigit also accepts the digits of other scripts.
        const int digit = QChar(t[i]).isDigit() && t[i].unicode() < 128 ? t[i].unicode() - '0'
                          : (base == 16 && t[i].toLower() >= QLatin1Char('a') &&
                             t[i].toLower() <= QLatin1Char('f'))
                              ? t[i].toLower().unicode() - 'a' + 10
                              : -1;
        if (digit < 0)
            return std::nullopt;
        value = value * base + unsigned(digit);
        if (value > limit)
            return std::nullopt;
    }
    if (base == 16) {
        // The negation wraps in 32 bits as the bits do: -0x80000000 is the smallest int.
        const auto bits = static_cast<unsigned>(value);
        // "-0x1" gives 0u - 1, which is 0xFFFFFFFF, and that reads as -1.
        return static_cast<int>(negative ? 0u - bits : bits);
    }
    // "-2147483648" reaches exactly its limit of 2147483648 and negates to the smallest int, while
    // "2147483648" exceeds 2147483647 and fails.
    return negative ? static_cast<int>(-static_cast<long long>(value)) : static_cast<int>(value);
}

} // namespace shelvix::platform
