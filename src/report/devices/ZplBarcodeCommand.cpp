#include "report/devices/ZplBarcodeCommand.h"

#include "report/devices/ZplFieldData.h"

#include <QRegularExpression>

namespace shelvix::report {

namespace ZplBarcodeCommand {

namespace {

bool allDigits(QStringView text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

bool printableAscii(QStringView text)
{
    for (const QChar c : text)
        if (c.unicode() < 0x20 || c.unicode() > 0x7e)
            return false;
    return !text.isEmpty();
}

// The GS1 check digit of a run of digits: weights 3 and 1 from the right.
int gs1CheckDigit(QStringView digits)
{
    int sum = 0;
    int weight = 3;
    for (qsizetype i = digits.size() - 1; i >= 0; --i) {
        sum += (digits[i].unicode() - '0') * weight;
        weight = 4 - weight;
    }
    return (10 - sum % 10) % 10;
}

QByteArray field(const QString& data)
{
    return "^FH^FD" + ZplFieldData::escaped(data) + "^FS";
}

QByteArray number(int value)
{
    return QByteArray::number(value);
}

} // namespace

std::optional<QByteArray> native(const Request& r)
{
    // The printer takes a wide-to-narrow ratio from 2.0 to 3.0 in tenths.
    const QByteArray module = "^BY" + number(qMax(1, r.module)) + ',' +
                              QByteArray::number(qBound(2.0, r.wideRatio, 3.0), 'f', 1);
    const QByteArray height = number(qMax(1, r.barHeight));
    const QByteArray text = r.humanReadable ? "Y" : "N";
    const QString& s = r.symbology;

    if (s == QLatin1String("EAN-13")) {
        // Twelve digits and the check digit the printer computes: only when it is the stored one.
        if (r.data.size() != 13 || !allDigits(r.data) ||
            gs1CheckDigit(QStringView(r.data).left(12)) != r.data.back().unicode() - '0')
            return std::nullopt;
        return module + "^BEN," + height + ',' + text + ",N" + field(r.data.left(12));
    }
    if (s == QLatin1String("Code 128")) {
        // Automatic subsets (mode A), as our encoder chooses them; '>' would start an
        // invocation code.
        if (!printableAscii(r.data) || r.data.contains(QLatin1Char('>')))
            return std::nullopt;
        return module + "^BCN," + height + ',' + text + ",N,N,A" + field(r.data);
    }
    if (s == QLatin1String("Code 39")) {
        static const QRegularExpression code39(QStringLiteral("^[0-9A-Z \\-.$/+%]+$"));
        if (!code39.match(r.data).hasMatch())
            return std::nullopt;
        return module + "^B3N,N," + height + ',' + text + ",N" + field(r.data);
    }
    if (s == QLatin1String("Interleaved 2 of 5")) {
        if (!allDigits(r.data) || r.data.size() % 2 != 0)
            return std::nullopt;
        return module + "^B2N," + height + ',' + text + ",N,N" + field(r.data);
    }
    if (s == QLatin1String("QR Code")) {
        // "QA," : error correction chosen by the printer, automatic data mode.
        return "^BQN,2," + number(qBound(1, r.module, 10)) + "^FH^FDQA," +
               ZplFieldData::escaped(r.data) + "^FS";
    }
    if (s == QLatin1String("Data Matrix"))
        return "^BXN," + number(qMax(1, r.module)) + ",200" + field(r.data);
    if (s == QLatin1String("PDF417")) {
        // The same number of data columns as our symbol: 17 modules each, 69 for the start,
        // stop and row indicators.
        const int dataColumns = (r.columns - 69) / 17;
        if (dataColumns < 1 || dataColumns > 30 || 17 * dataColumns + 69 != r.columns)
            return std::nullopt;
        return "^BY" + number(qMax(1, r.module)) + "^B7N," + height + ",2," + number(dataColumns) +
               ",,N" + field(r.data);
    }
    return std::nullopt;
}

} // namespace ZplBarcodeCommand

} // namespace shelvix::report
