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

// The GS1 check digit of a run of digits (EAN-8, EAN-13, UPC-A): weights 3 and 1 from the right.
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

// The digits before the check digit when the data is `length` digits with a correct check
// digit, or `length - 1` digits that the printer completes; otherwise nothing.
std::optional<QString> withoutCheckDigit(const QString& data, int length)
{
    if (!allDigits(data))
        return std::nullopt;
    if (data.size() == length - 1)
        return data;
    if (data.size() != length)
        return std::nullopt;
    const QStringView body = QStringView(data).left(length - 1);
    if (gs1CheckDigit(body) != data.back().unicode() - '0')
        return std::nullopt;
    return body.toString();
}

QByteArray yesNo(bool on)
{
    return on ? "Y" : "N";
}

QByteArray field(const QString& data)
{
    return "^FH^FD" + ZplFieldData::escaped(data) + "^FS";
}

} // namespace

std::optional<QByteArray> native(const Request& r)
{
    const QByteArray module = "^BY" + QByteArray::number(qMax(1, r.module)) + ",3," +
                              QByteArray::number(r.barHeight);
    const QByteArray height = QByteArray::number(qMax(1, r.barHeight));
    const QByteArray text = yesNo(r.humanReadable);
    const QString& s = r.symbology;

    if (s == QLatin1String("EAN-13")) {
        const auto digits = withoutCheckDigit(r.data, 13);
        if (!digits)
            return std::nullopt;
        return module + "^BEN," + height + ',' + text + ",N" + field(*digits);
    }
    if (s == QLatin1String("EAN-8")) {
        const auto digits = withoutCheckDigit(r.data, 8);
        if (!digits)
            return std::nullopt;
        return module + "^B8N," + height + ',' + text + ",N" + field(*digits);
    }
    if (s == QLatin1String("UPC-A")) {
        const auto digits = withoutCheckDigit(r.data, 12);
        if (!digits)
            return std::nullopt;
        return module + "^BUN," + height + ',' + text + ",N,Y" + field(*digits);
    }
    if (s == QLatin1String("Code 128"))
        return module + "^BCN," + height + ',' + text + ",N,N,A" + field(r.data);
    if (s == QLatin1String("Code 39")) {
        static const QRegularExpression code39(QStringLiteral("^[0-9A-Z \\-.$/+%]+$"));
        if (!code39.match(r.data).hasMatch())
            return std::nullopt;
        return module + "^B3N,N," + height + ',' + text + ",N" + field(r.data);
    }
    if (s == QLatin1String("Interleaved 2 of 5")) {
        if (!allDigits(r.data))
            return std::nullopt;
        return module + "^B2N," + height + ',' + text + ",N,N" + field(r.data);
    }
    if (s == QLatin1String("QR Code"))
        return "^BQN,2," + QByteArray::number(qBound(1, r.module, 10)) + "^FH^FDQA," +
               ZplFieldData::escaped(r.data) + "^FS";
    if (s == QLatin1String("Data Matrix"))
        return "^BXN," + QByteArray::number(qMax(1, r.module)) + ",200" + field(r.data);
    return std::nullopt;
}

} // namespace ZplBarcodeCommand

} // namespace shelvix::report
