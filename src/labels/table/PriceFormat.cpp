/*
 * Formats a double as a price with exactly two decimals. It works on the value's decimal digits as
 * text rather than on the binary value, so rounding follows the 18-digit expansion. Non-finite
 * values give NAN, INF or -INF.
 */
#include "labels/table/PriceFormat.h"

#include <cmath>
#include <cstdio>
#include <string>

namespace shelvix::labels {

namespace PriceFormat {

QString format(double value, QChar decimalSeparator)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");

    // The decimal expansion to 18 significant digits: d.ddddddddddddddddde±x.
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17e", std::fabs(value));
    const std::string text(buffer);
    const auto e = text.find('e');
    // The leading digit plus the 17 after the point; e.g. 0.125 gives digits 125000000000000000
    // and exponent -1.
    std::string digits = text.substr(0, 1) + text.substr(2, e - 2); // 18 digits
    const int exponent = std::stoi(text.substr(e + 1));

    // Place the digits: integer part and fraction as decimal strings.
    std::string whole;
    std::string fraction;
    if (exponent >= 0) {
        if (exponent + 1 >= int(digits.size())) {
            whole = digits + std::string(size_t(exponent) + 1 - digits.size(), '0');
        } else {
            whole = digits.substr(0, size_t(exponent) + 1);
            fraction = digits.substr(size_t(exponent) + 1);
        }
    } else {
        whole = "0";
        // For a negative exponent, -exponent-1 zeros go before the digits: 0.125 gets whole 0 and
        // fraction 125000..., with no zeros added.
        fraction = std::string(size_t(-exponent - 1), '0') + digits;
    }
    // Padding makes fraction[2] exist even for a large whole number whose fraction is empty.
    fraction.resize(std::max<size_t>(fraction.size(), 3), '0');

    // Half away from zero at two decimals: the third decimal decides.
    std::string kept = whole + fraction.substr(0, 2);
    // A rounding carry runs left through the nines: kept 999 becomes 000 and then 1000, so 9.999
    // prints 10.00.
    if (fraction[2] >= '5') {
        int i = int(kept.size()) - 1;
        while (i >= 0 && kept[size_t(i)] == '9')
            kept[size_t(i--)] = '0';
        if (i < 0)
            kept.insert(kept.begin(), '1');
        else
            ++kept[size_t(i)];
    }
    std::string integer = kept.substr(0, kept.size() - 2);
    const std::string cents = kept.substr(kept.size() - 2);
    const auto firstNonZero = integer.find_first_not_of('0');
    integer = firstNonZero == std::string::npos ? "0" : integer.substr(firstNonZero);

    // A negative value that rounds to 0.00, such as -0.001, prints without a minus.
    const bool zero = integer == "0" && cents == "00";
    QString result =
        QString::fromStdString(integer) + decimalSeparator + QString::fromStdString(cents);
    if (value < 0 && !zero)
        result.prepend(u'-');
    return result;
}

} // namespace PriceFormat

} // namespace shelvix::labels
