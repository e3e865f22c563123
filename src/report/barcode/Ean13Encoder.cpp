#include "report/barcode/Ean13Encoder.h"

namespace shelvix::report {

namespace Ean13Encoder {

namespace {

// Left-hand odd parity (L) patterns; G is R reversed, R is L inverted.
constexpr const char* LCodes[10] = {"0001101", "0011001", "0010011", "0111101", "0100011",
                                    "0110001", "0101111", "0111011", "0110111", "0001011"};
// Parity of the six left digits, chosen by the first digit: 'L' odd, 'G' even.
constexpr const char* Parity[10] = {"LLLLLL", "LLGLGG", "LLGGLG", "LLGGGL", "LGLLGG",
                                    "LGGLLG", "LGGGLL", "LGLGLG", "LGLGGL", "LGGLGL"};

void put(Ean13Symbol& symbol, int& module, const char* pattern)
{
    for (const char* p = pattern; *p; ++p)
        symbol.dark[module++] = *p == '1';
}

void putDigit(Ean13Symbol& symbol, int& module, int digit, char set)
{
    const char* l = LCodes[digit];
    for (int i = 0; i < 7; ++i) {
        bool bit = false;
        if (set == 'L')
            bit = l[i] == '1';
        else if (set == 'R')
            bit = l[i] == '0';
        else // G: the R pattern read backwards
            bit = l[6 - i] == '0';
        symbol.dark[module++] = bit;
    }
}

} // namespace

std::optional<Ean13Symbol> encode(QStringView text)
{
    if (text.size() != 13)
        return std::nullopt;
    for (QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;

    Ean13Symbol symbol;
    symbol.digits = text.toString();
    const int first = text[0].unicode() - '0';
    int module = 0;
    put(symbol, module, "101");
    for (int i = 1; i <= 6; ++i)
        putDigit(symbol, module, text[i].unicode() - '0', Parity[first][i - 1]);
    put(symbol, module, "01010");
    for (int i = 7; i <= 12; ++i)
        putDigit(symbol, module, text[i].unicode() - '0', 'R');
    put(symbol, module, "101");
    return symbol;
}

int checkDigit(QStringView twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12 && i < twelveDigits.size(); ++i) {
        const int digit = twelveDigits[i].unicode() - '0';
        sum += i % 2 == 0 ? digit : 3 * digit;
    }
    return (10 - sum % 10) % 10;
}

} // namespace Ean13Encoder

} // namespace shelvix::report
