/*
 * Checks toIntegerStrict on whole-number texts: which spellings it accepts, how hexadecimal wraps
 * to 32 bits, and the exact ConversionError message for each rejected text.
 */
#include "platform/errors/StrictInteger.h"

#include "platform/errors/AppError.h"

#include <gtest/gtest.h>

namespace shelvix::platform {

TEST(StrictIntegerTest, ConvertsWholeNumbersOnly)
{
    // Leading blanks, a sign and a $ or 0x hex prefix are accepted. The minimum is written as
    // -2147483647 - 1 because 2147483648 does not fit an int literal. $FFFFFFFF is the 32-bit
    // pattern of -1, and negating $80000000 wraps back to the int minimum.
    const std::pair<QString, int> good[] = {{"0", 0},
                                            {"12", 12},
                                            {"-1", -1},
                                            {"+7", 7},
                                            {"  3", 3},
                                            {"$1F", 31},
                                            {"0x10", 16},
                                            {"-2147483648", -2147483647 - 1},
                                            {"2147483647", 2147483647},
                                            // Hexadecimal spells 32 bits; negation wraps.
                                            {"$FFFFFFFF", -1},
                                            {"-$80000000", -2147483647 - 1},
                                            {"-0x80000000", -2147483647 - 1},
                                            {"-$1", -1}};
    for (const auto& [text, value] : good)
        EXPECT_EQ(toIntegerStrict(text), value) << text.toStdString();

    // Trailing blanks, a fraction, trailing letters, a bare sign or prefix, and any decimal beyond
    // the int range must all be refused.
    for (const QString text : {"", " ", "l", "L", "3 ", "1.0", "12abc", "-", "0x", "2147483648",
                               "99999999999999999999"}) {
        try {
            toIntegerStrict(text);
            ADD_FAILURE() << "accepted '" << text.toStdString() << "'";
        } catch (const ConversionError& error) {
            EXPECT_EQ(error.message(), "'" + text + "' is not a valid integer value");
        }
    }
}

} // namespace shelvix::platform
