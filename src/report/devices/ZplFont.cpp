#include "report/devices/ZplFont.h"

#include <QtGlobal>
#include <cmath>

namespace shelvix::report {

namespace ZplFont {

namespace {

// Advance widths of the printable ASCII characters, in hundredths of the cell height at
// width = height; other characters take the average.
constexpr int AverageAdvance = 55;
constexpr int Advances[95] = {
    // space ! " # $ % & ' ( ) * + , - . /
    30, 30, 40, 55, 55, 85, 70, 25, 33, 33, 40, 58, 28, 33, 28, 30,
    // 0-9
    55, 55, 55, 55, 55, 55, 55, 55, 55, 55,
    // : ; < = > ? @
    28, 28, 58, 58, 58, 55, 95,
    // A-Z
    68, 68, 68, 68, 62, 58, 72, 70, 28, 52, 68, 55, 82, 70, 75, 65, 75, 70, 65, 60, 70, 65, 90,
    65, 65, 60,
    // [ \ ] ^ _ `
    30, 30, 30, 50, 55, 33,
    // a-z
    55, 58, 52, 58, 55, 33, 58, 58, 25, 25, 52, 25, 85, 58, 58, 58, 58, 38, 52, 33, 58, 52, 75,
    52, 52, 50,
    // { | } ~
    35, 28, 35, 58};

} // namespace

double advance(QStringView text)
{
    int hundredths = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        hundredths += u >= 0x20 && u < 0x7f ? Advances[u - 0x20] : AverageAdvance;
    }
    return hundredths / 100.0;
}

Fitted fit(QStringView text, double emDots, int boxWidth, int boxHeight)
{
    Fitted fitted;
    fitted.height = qMax(1, qMin(static_cast<int>(std::lround(emDots)), boxHeight));
    fitted.width = fitted.height;
    const double natural = advance(text) * fitted.height;
    if (natural > boxWidth && natural > 0)
        fitted.width = qMax(1, static_cast<int>(std::floor(fitted.height * boxWidth / natural)));
    return fitted;
}

} // namespace ZplFont

} // namespace shelvix::report
