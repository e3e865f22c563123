#include "report/barcode/BarcodeEncoder.h"

#include "report/barcode/Ean13Encoder.h"
#include "report/barcode/Symbology.h"
#include "report/barcode/ZintSymbol.h"

#include <algorithm>
#include <zint.h>

namespace shelvix::report {

namespace BarcodeEncoder {

namespace {

// Modules left of an EAN-13 symbol (for the leading digit) and right of it (quiet zone).
constexpr int Ean13Leading = 9;
constexpr int Ean13Trailing = 2;

bool allDigits(const QString& data)
{
    for (QChar c : data)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The GS1 check digit (EAN, UPC, ITF-14, DataBar) of the digits before it.
int gs1CheckDigit(QStringView digits)
{
    int sum = 0;
    for (qsizetype i = 0; i < digits.size(); ++i) {
        const int digit = digits[digits.size() - 1 - i].unicode() - '0';
        sum += i % 2 == 0 ? 3 * digit : digit;
    }
    return (10 - sum % 10) % 10;
}

BarcodeEncoding refuse(const QString& problem)
{
    return {nullptr, problem};
}

BarcodeEncoding encodeEan13(const QString& data)
{
    const std::optional<Ean13Symbol> ean = Ean13Encoder::encode(data);
    if (!ean)
        return refuse(QStringLiteral("EAN-13 needs 13 digits"));
    auto symbol = std::make_shared<BarcodeSymbol>();
    symbol->width = Ean13Leading + Ean13Symbol::ModuleCount + Ean13Trailing;
    for (int m = 0; m < Ean13Symbol::ModuleCount;) {
        if (!ean->dark[m]) {
            ++m;
            continue;
        }
        int end = m;
        while (end < Ean13Symbol::ModuleCount && ean->dark[end])
            ++end;
        symbol->bars.push_back(
            {double(Ean13Leading + m), 0, double(end - m), 1, Ean13Symbol::isGuard(m)});
        m = end;
    }
    const QString& digits = ean->digits;
    symbol->texts.push_back({0, Ean13Leading - 1, digits.left(1)});
    symbol->texts.push_back({Ean13Leading + 3, 42, digits.mid(1, 6)});
    symbol->texts.push_back({Ean13Leading + 50, 42, digits.mid(7, 6)});
    return {symbol, {}};
}

// Our own checks before zint: lengths and check digits, so that what prints reads back as the
// stored data (zint would pad, reinterpret or correct some of them), and messages in the
// operator's terms. Returns the data zint gets, or sets the problem.
QString prepare(const Symbology& s, const QString& data, QString& problem)
{
    const QString& name = s.name;
    auto digitsOfLength = [&](std::initializer_list<int> lengths, const QString& wanted) {
        if (!allDigits(data) ||
            std::find(lengths.begin(), lengths.end(), data.size()) == lengths.end())
            problem = QStringLiteral("%1 needs %2").arg(name, wanted);
        return problem.isEmpty();
    };
    // A full-length code carries its check digit: checked here, left for zint to add again.
    auto withoutCheckDigit = [&](int fullLength) {
        if (data.size() != fullLength)
            return data;
        const int expected = gs1CheckDigit(QStringView(data).left(fullLength - 1));
        if (data.back().unicode() - '0' != expected)
            problem = QStringLiteral("%1: the check digit should be %2")
                          .arg(name, QString::number(expected));
        return data.left(fullLength - 1);
    };

    switch (s.zintId) {
    case BARCODE_EANX:
        if (!digitsOfLength({7, 8}, QStringLiteral("7 or 8 digits")))
            return {};
        return withoutCheckDigit(8);
    case BARCODE_UPCA:
        digitsOfLength({11, 12}, QStringLiteral("11 or 12 digits"));
        return data;
    case BARCODE_UPCE:
        digitsOfLength({6, 7, 8}, QStringLiteral("6, 7 or 8 digits"));
        return data;
    case BARCODE_ITF14:
        if (!digitsOfLength({13, 14}, QStringLiteral("13 or 14 digits")))
            return {};
        return withoutCheckDigit(14);
    case BARCODE_DBAR_OMN:
        digitsOfLength({13, 14}, QStringLiteral("13 or 14 digits")); // zint checks the 14th
        return data;
    case BARCODE_C25INTER:
        if (!allDigits(data))
            problem = QStringLiteral("%1 takes digits only").arg(name);
        else if (data.size() % 2 != 0)
            problem = QStringLiteral("%1 needs an even number of digits").arg(name);
        return data;
    case BARCODE_CODE39:
        // zint would print small letters as capitals, which read back as other data.
        for (QChar c : data)
            if (c.isLower()) {
                problem = QStringLiteral("%1 takes capital letters only").arg(name);
                break;
            }
        return data;
    default:
        return data;
    }
}

int inputMode(const Symbology& s, const QString& data)
{
    if (s.zintId == BARCODE_GS1_128)
        return data.startsWith(QLatin1Char('(')) ? GS1_MODE | GS1PARENS_MODE : GS1_MODE;
    return UNICODE_MODE;
}

} // namespace

BarcodeEncoding encode(const BarcodeSettings& settings, const QString& data)
{
    const Symbology* s = Symbology::find(settings.symbology);
    if (!s)
        return refuse(QStringLiteral("Unknown barcode symbology \"%1\"").arg(settings.symbology));
    if (data.isEmpty())
        return refuse(QStringLiteral("%1: no data to encode").arg(s->name));
    if (s->zintId == 0)
        return encodeEan13(data);

    QString problem;
    const QString prepared = prepare(*s, data, problem);
    if (!problem.isEmpty())
        return refuse(problem);
    ZintSymbol zint(s->zintId, inputMode(*s, data));
    if (!zint.encode(prepared.toUtf8())) {
        QString why = zint.error();
        if (!why.isEmpty())
            why[0] = why[0].toLower();
        return refuse(QStringLiteral("%1: %2").arg(s->name, why));
    }
    const bool matrix = s->shape == Symbology::Shape::Matrix;
    return {std::make_shared<const BarcodeSymbol>(
                zint.toSymbol(matrix, s->shape == Symbology::Shape::EanUpc)),
            {}};
}

} // namespace BarcodeEncoder

} // namespace shelvix::report
