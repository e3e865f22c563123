/*
 * Checks the EAN-13 encoder against the standard symbol layout: 95 modules made of a start guard,
 * six left digits, a centre guard, six right digits and an end guard. It also checks that the
 * encoder keeps whatever check digit it is given, refuses text that is not exactly thirteen ASCII
 * digits, and computes check digits.
 */
#include "report/barcode/Ean13Encoder.h"

#include "support/QtPrinters.h"

#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Turns the symbol's module flags into a string, 1 for dark and 0 for light, so runs of modules
// can be compared by position.
QString modules(const Ean13Symbol& symbol)
{
    QString text;
    for (bool dark : symbol.dark)
        text += dark ? QLatin1Char('1') : QLatin1Char('0');
    return text;
}

TEST(Ean13Encoder, EncodesThirteenDigitsWithGuardsAndParity)
{
    // 4006381333931: first digit 4 gives the parity LGLLGG.
    const auto symbol = Ean13Encoder::encode(u"4006381333931");
    ASSERT_TRUE(symbol.has_value());
    EXPECT_EQ(symbol->digits, QStringLiteral("4006381333931"));
    const QString bits = modules(*symbol);
    EXPECT_EQ(bits.left(3), QStringLiteral("101"));
    // Modules 45 to 49 are the centre guard, because 3 guard modules and 6 × 7 left-digit modules
    // come before it.
    EXPECT_EQ(bits.mid(45, 5), QStringLiteral("01010"));
    EXPECT_EQ(bits.right(3), QStringLiteral("101"));
    EXPECT_EQ(bits.mid(3, 7), QStringLiteral("0001101"));  // 0, L
    EXPECT_EQ(bits.mid(10, 7), QStringLiteral("0100111")); // 0, G
    EXPECT_EQ(bits.mid(17, 7), QStringLiteral("0101111")); // 6, L
    EXPECT_EQ(bits.mid(50, 7), QStringLiteral("1000010")); // 3, R
    EXPECT_EQ(bits.mid(85, 7), QStringLiteral("1100110")); // 1, R
}

TEST(Ean13Encoder, KeepsAWrongCheckDigit)
{
    const auto right = Ean13Encoder::encode(u"4006381333931");
    const auto wrong = Ean13Encoder::encode(u"4006381333932");
    ASSERT_TRUE(wrong.has_value());
    EXPECT_EQ(wrong->digits, QStringLiteral("4006381333932"));
    // Only the last digit's modules differ.
    EXPECT_EQ(modules(*wrong).left(85), modules(*right).left(85));
    // Modules 85 to 91 hold the thirteenth digit: the last seven before the end guard.
    EXPECT_NE(modules(*wrong).mid(85, 7), modules(*right).mid(85, 7));
}

TEST(Ean13Encoder, RefusesAnythingButThirteenDigits)
{
    for (const char* text : {"", "400638133393", "40063813339310", "40063813339a1", " 400638133393",
                             "4006381333931 ", "４００６３８１３３３９３１"})
        EXPECT_FALSE(Ean13Encoder::encode(QString::fromUtf8(text)).has_value()) << text;
}

TEST(Ean13Encoder, ComputesCheckDigits)
{
    // Worked: the odd places sum to 4+0+3+1+3+9 = 20 and the even places to (0+6+8+3+3+3) × 3 =
    // 69; 89 needs 1 to reach 90.
    EXPECT_EQ(Ean13Encoder::checkDigit(u"400638133393"), 1);
    EXPECT_EQ(Ean13Encoder::checkDigit(u"590123412345"), 7);
    EXPECT_EQ(Ean13Encoder::checkDigit(u"978020137962"), 4);
    EXPECT_EQ(Ean13Encoder::checkDigit(u"000000000000"), 0);
}

} // namespace

} // namespace shelvix::report
