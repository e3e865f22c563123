/*
 * Pins how FieldValue turns values into display text and how it reads date and time values.
 * formatFloat and toText are checked under several locales, each set for the length of a scope by
 * ScopedLocale. toDateTime is checked against server values, ISO texts, empty input and a table of
 * odd texts whose expected result comes from Qt's own format parser. Texts that are no date must
 * raise ConversionError instead of giving an invalid date.
 */
#include "platform/data/FieldValue.h"

#include "platform/errors/AppError.h"
#include "support/QtPrinters.h"
#include "support/ScopedLocale.h"

#include <QLocale>
#include <gtest/gtest.h>

namespace shelvix::platform {

namespace {

TEST(FieldValueTest, FloatsUseTheGeneralFormatWithFifteenDigits)
{
    // Fifteen significant digits round away binary noise, so 0.1 + 0.2 shows as 0.3. A
    // sixteen-digit number switches to an exponent with fifteen digits, an upper-case E and no
    // plus sign. Small numbers stay fixed down to 0.0001, but 0.000015 takes an exponent, and
    // negative zero loses its sign.
    const struct
    {
        double value;
        const char* text;
    } cases[] = {
        {12.5, "12.5"},
        {3, "3"},
        {0.1 + 0.2, "0.3"},
        {-0.0, "0"},
        {1234567.891, "1234567.891"},
        {123456789012345.0, "123456789012345"},
        {1234567890123456.0, "1.23456789012346E15"},
        {1e20, "1E20"},
        {0.0001, "0.0001"},
        {0.000015, "1.5E-5"},
        {-2.75, "-2.75"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FieldValue::formatFloat(c.value).toStdString(), c.text) << c.value;
}

TEST(FieldValueTest, FloatsFollowTheRegionalDecimalSeparator)
{
    // Under the German locale the decimal point becomes a comma.
    const test::ScopedLocale german(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(FieldValue::formatFloat(12.5), QStringLiteral("12,5"));
}

// A date reads in the regional short date format when it writes the month as a number; the C
// locale of a machine without a language setting ("d MMM yyyy") gives day/month/year with '/'.
TEST(FieldValueTest, DatesReadAsNumbersUnderEveryLocale)
{
    const QDateTime zero = FieldValue::zeroDate();
    // A value at midnight shows as the date alone, with no time part.
    const QDateTime day(QDate(2026, 3, 4), QTime(0, 0));
    const struct
    {
        QLocale locale;
        const char* zero;
        const char* day;
    } cases[] = {
        {QLocale::c(), "30/12/1899", "04/03/2026"},
        {QLocale(QLocale::English, QLocale::UnitedKingdom), "30/12/1899", "04/03/2026"},
        {QLocale(QLocale::German, QLocale::Germany), "30.12.99", "04.03.26"},
    };
    // Each locale is installed only inside the loop body, so every case starts from its own
    // locale; the German short format gives a two-digit year and dots.
    for (const auto& c : cases) {
        const test::ScopedLocale locale(c.locale);
        EXPECT_EQ(FieldValue::toText(zero, FieldType::DateTime), c.zero)
            << c.locale.name().toStdString();
        EXPECT_EQ(FieldValue::toText(day, FieldType::DateTime), c.day)
            << c.locale.name().toStdString();
    }
}

TEST(FieldValueTest, ValuesReadAsText)
{
    // A null value gives empty text whatever the field type.
    EXPECT_EQ(FieldValue::toText(QVariant(), FieldType::Float), QString());
    EXPECT_EQ(FieldValue::toText(QVariant(), FieldType::Text), QString());
    EXPECT_EQ(FieldValue::toText(QStringLiteral(" A1  "), FieldType::Text),
              QStringLiteral(" A1  "));
    // FixedText drops trailing blanks, while Text keeps leading and trailing blanks as they are.
    EXPECT_EQ(FieldValue::toText(QStringLiteral("PCS   "), FieldType::FixedText),
              QStringLiteral("PCS"));
    EXPECT_EQ(FieldValue::toText(7.0, FieldType::Float), QStringLiteral("7"));
    // An integer variant under the Float type goes through the same formatting as a double.
    EXPECT_EQ(FieldValue::toText(qlonglong(12), FieldType::Float), QStringLiteral("12"));
    EXPECT_EQ(FieldValue::toText(42, FieldType::SmallInt), QStringLiteral("42"));
    EXPECT_EQ(FieldValue::toText(QDateTime(QDate(2026, 3, 4), QTime(0, 0)), FieldType::DateTime),
              QStringLiteral("04/03/2026"));
    // An ISO text under the DateTime type is read as a date and, since it has a time of day, is
    // shown with that time.
    EXPECT_EQ(FieldValue::toText(QStringLiteral("2026-03-04 10:30:05"), FieldType::DateTime),
              QStringLiteral("04/03/2026 10:30:05"));
}

TEST(FieldValueTest, DateTimesReadFromServerValuesAndIsoText)
{
    const QDateTime expected(QDate(2026, 3, 4), QTime(10, 30, 5));
    EXPECT_EQ(FieldValue::toDateTime(expected), expected);
    // A plain date becomes that date at midnight; for a date-only text, only the date part of the
    // result is checked.
    EXPECT_EQ(FieldValue::toDateTime(QDate(2026, 3, 4)), QDateTime(QDate(2026, 3, 4), QTime(0, 0)));
    EXPECT_EQ(FieldValue::toDateTime(QStringLiteral("2026-03-04 10:30:05")), expected);
    EXPECT_EQ(FieldValue::toDateTime(QStringLiteral("2026-03-04T10:30:05.000")), expected);
    EXPECT_EQ(FieldValue::toDateTime(QStringLiteral("2026-03-04")).date(), QDate(2026, 3, 4));
}

// Server date texts are read by a quick path; it must agree with the general format parser on
// every text, the odd and the invalid included.
TEST(FieldValueTest, DateTextsReadAsTheFormatParserReadsThem)
{
    // Each text is trimmed and tried against these formats in turn, and the first valid result is
    // the expected value.
    const QStringList formats = {
        QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"), QStringLiteral("yyyy-MM-dd HH:mm:ss"),
        QStringLiteral("yyyy-MM-ddTHH:mm:ss.zzz"), QStringLiteral("yyyy-MM-ddTHH:mm:ss"),
        QStringLiteral("yyyy-MM-dd HH:mm"),        QStringLiteral("yyyy-MM-dd")};
    // The list mixes valid texts with impossible days, months and times, wrong separators, missing
    // leading zeros, short fractions, and stray blanks or letters, so the quick path must reject
    // exactly what the parser rejects.
    const char* const texts[] = {
        "2026-03-04",
        "2026-03-04 10:30",
        "2026-03-04 10:30:05",
        "2026-03-04T23:59:59",
        "2026-03-04 10:30:05.123",
        "2024-02-29",
        "0001-01-01",
        "9999-12-31 23:59:59.999",
        "2026-02-30",
        "2025-02-29",
        "2026-13-01",
        "2026-00-10",
        "2026-03-04 24:00",
        "2026-03-04 10:60",
        "2026-03-04 10:30:60",
        "2026-03-04x10:30",
        "2026/03/04",
        "+026-03-04",
        "2026-3-4",
        "2026-03-04 10:30:05.12",
        "2026-03-04 10:30:05,123",
        "2026-03-04T10:30",
        "2026-03-04 1:30:05",
        " 026-03-04",
        "2026-03-04 10:30:0a",
        "abcd-ef-gh",
    };
    // Where no format reads the text, toDateTime must throw ConversionError rather than return an
    // invalid value.
    for (const char* raw : texts) {
        const QString text = QString::fromLatin1(raw);
        QDateTime expected;
        for (const QString& format : formats) {
            expected = QDateTime::fromString(text.trimmed(), format);
            if (expected.isValid())
                break;
        }
        if (expected.isValid()) {
            EXPECT_EQ(FieldValue::toDateTime(text), expected) << raw;
        } else {
            EXPECT_THROW(FieldValue::toDateTime(text), ConversionError) << raw;
        }
    }
}

TEST(FieldValueTest, AnEmptyDateTimeIsTheZeroDate)
{
    // The empty value maps to the zero date, which the test also pins as earlier than the start of
    // 1900.
    const QDateTime zero(QDate(1899, 12, 30), QTime(0, 0));
    EXPECT_EQ(FieldValue::toDateTime(QVariant()), zero);
    EXPECT_EQ(FieldValue::toDateTime(QString()), zero);
    EXPECT_LT(zero, QDateTime(QDate(1900, 1, 1), QTime(0, 0)));
}

TEST(FieldValueTest, TextThatIsNoDateIsAConversionError)
{
    try {
        FieldValue::toDateTime(QStringLiteral("soon"));
        FAIL() << "no error";
    } catch (const ConversionError& error) {
        // The message quotes the rejected text in single quotes.
        EXPECT_EQ(error.message(), QStringLiteral("'soon' is not a valid date and time"));
    }
}

} // namespace

} // namespace shelvix::platform
