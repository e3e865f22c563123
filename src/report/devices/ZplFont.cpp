#include "report/devices/ZplFont.h"

#include <QtGlobal>
#include <cmath>

namespace shelvix::report {

namespace ZplFont {

namespace {

// Advance widths of the printable ASCII characters, in thousandths of the font's width.
constexpr int Advances[95] = {
    // space ! " # $ % & ' ( ) * + , - . /
    250, 333, 500, 500, 500, 833, 667, 278, 333, 333, 389, 584, 333, 800, 333, 278,
    // 0-9: all equal, so prices line up
    500, 500, 500, 500, 500, 500, 500, 500, 500, 500,
    // : ; < = > ? @
    333, 333, 584, 584, 584, 556, 833,
    // A-Z
    556, 556, 556, 611, 500, 500, 611, 611, 278, 444, 556, 500, 778, 611, 611, 556, 611, 611, 556,
    500, 611, 556, 833, 556, 556, 500,
    // [ \ ] ^ _ `
    333, 278, 333, 584, 500, 333,
    // a-z
    500, 500, 444, 500, 500, 278, 500, 500, 278, 278, 444, 278, 778, 500, 500, 500, 500, 333, 444,
    278, 500, 444, 667, 444, 444, 389,
    // { | } ~
    389, 278, 389, 584};
// Characters outside ASCII: as wide as a digit.
constexpr int OtherAdvance = 500;
// A glyph is never narrowed to less than half its height.
constexpr double NarrowestWidth = 0.5;

int thousandths(QChar c)
{
    const char16_t u = c.unicode();
    return u >= 0x20 && u < 0x7f ? Advances[u - 0x20] : OtherAdvance;
}

} // namespace

double advance(QStringView text)
{
    int sum = 0;
    for (const QChar c : text)
        sum += thousandths(c);
    return sum / 1000.0;
}

Fitted fit(QStringView text, double emDots, int boxWidth)
{
    Fitted fitted;
    fitted.height = qMax(1, static_cast<int>(std::lround(emDots)));
    fitted.width = fitted.height;
    const double natural = advance(text);
    if (natural * fitted.width > boxWidth && natural > 0)
        fitted.width = qMax(static_cast<int>(std::ceil(fitted.height * NarrowestWidth)),
                            static_cast<int>(std::floor(boxWidth / natural)));
    fitted.width = qMax(1, fitted.width);
    // Cut at the last character that ends inside the box.
    int sum = 0;
    qsizetype kept = 0;
    for (; kept < text.size(); ++kept) {
        const int next = sum + thousandths(text[kept]);
        if (next * static_cast<qint64>(fitted.width) > boxWidth * 1000LL)
            break;
        sum = next;
    }
    // A surrogate pair stays whole.
    if (kept > 0 && kept < text.size() && text[kept - 1].isHighSurrogate())
        --kept;
    fitted.text = text.left(kept).toString();
    fitted.advance = static_cast<int>(std::ceil(sum * static_cast<double>(fitted.width) / 1000.0));
    return fitted;
}

} // namespace ZplFont

} // namespace shelvix::report
