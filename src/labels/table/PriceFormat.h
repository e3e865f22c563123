#pragma once

#include <QChar>
#include <QString>

namespace shelvix::labels {

// Numbers in the display format "#0.00": at least one digit before the decimal separator, exactly
// two decimals, no thousands separators, a leading minus for a negative value. Rounding goes half
// away from zero, judged on the value's decimal expansion to 18 significant digits, so 0.125 gives
// 0.13 while 2.675 (held as slightly less) gives 2.67.
namespace PriceFormat {

QString format(double value, QChar decimalSeparator);

} // namespace PriceFormat

} // namespace shelvix::labels
