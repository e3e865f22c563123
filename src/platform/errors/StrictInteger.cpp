/*
 * Parses in one pass: blanks, then a sign, then a base prefix, then digits. The digits are
 * accumulated in 64 bits, with a limit check after each digit, so an overflow is caught before the
 * value can wrap. Hexadecimal reads the 32 bits as unsigned, so "$FFFFFFFF" gives -1.
 */
#include "platform/errors/StrictInteger.h"

#include "platform/errors/AppError.h"

#include <limits>

namespace shelvix::platform {

int toIntegerStrict(const QString& text)
{
    qsizetype i = 0;
    // Only spaces are skipped, not tabs. Trailing blanks are refused because the digit loop
    // accepts nothing but digits.
    while (i < text.size() && text[i] == QLatin1Char(' '))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == QLatin1Char('-') || text[i] == QLatin1Char('+')))
        negative = text[i++] == QLatin1Char('-');
    int base = 10;
    if (i < text.size() && text[i] == QLatin1Char('$')) {
        base = 16;
        ++i;
    } else if (text.mid(i, 2).compare(QLatin1String("0x"), Qt::CaseInsensitive) == 0) {
        base = 16;
        i += 2;
    }
    // Nothing left after the sign or prefix is an error, so "", "-", "$" and "0x" all throw.
    if (i >= text.size())
        throw ConversionError::notAnInteger(text);
    // Decimal allows 2147483647, or 2147483648 when negative so that "-2147483648" fits.
    // Hexadecimal allows all 32 bits whatever the sign.
    const unsigned long long limit =
        base == 16 ? 0xFFFFFFFFull
                   : unsigned(std::numeric_limits<int>::max()) + (negative ? 1u : 0u);
    unsigned long long value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            throw ConversionError::notAnInteger(text);
        value = value * unsigned(base) + unsigned(digit);
        // Since value is at most 0xFFFFFFFF before the multiply, value * 16 + 15 still fits in 64
        // bits and cannot wrap unnoticed.
        if (value > limit)
            throw ConversionError::notAnInteger(text);
    }
    const auto magnitude = static_cast<long long>(value);
    if (base == 16) {
        // The negation wraps in 32 bits as the bits do: -$80000000 is the smallest int.
        const auto bits = static_cast<unsigned>(value);
        // For example, "-$1" gives 0u - 1, which is -1.
        return static_cast<int>(negative ? 0u - bits : bits);
    }
    // For "-2147483648", magnitude is 2147483648 and its negation is exactly the smallest int.
    return static_cast<int>(negative ? -magnitude : magnitude);
}

} // namespace shelvix::platform
