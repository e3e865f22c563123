/*
 * Converts field values read from a database into the text and date-times the program uses. toText
 * picks a rendering by the declared FieldType; its date-time case goes through toDateTime, which
 * takes native date types directly, tries the fixed-position ISO reader, then Qt's format parser
 * over a list of ISO formats, and throws ConversionError when nothing fits. formatFloat and
 * dateTimeText follow the current QLocale, so their output depends on the regional settings.
 */
#include "platform/data/FieldValue.h"

#include "platform/data/RegionalDate.h"
#include "platform/errors/AppError.h"

#include <QLocale>
#include <cmath>

namespace shelvix::platform {

namespace {

// The digits text[from, from + count) as a number, or -1 when any is not a digit.
int digits(const QString& text, qsizetype from, qsizetype count)
{
    // Callers read at most four digits at a time: "2024" gives 2024, "2a" gives -1.
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = text.at(i).unicode();
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The date-time texts servers send ("yyyy-MM-dd", then " HH:mm", ":ss" and ".zzz"), read without
// the general format parser: a stock lookup reads several of them. Anything else gives an invalid
// date-time.
QDateTime parseIsoDateTime(const QString& text)
{
    const qsizetype length = text.size();
    // The four lengths are the four accepted shapes: 10 for the date only, 16 with minutes, 19
    // with seconds, 23 with milliseconds.
    if (length != 10 && length != 16 && length != 19 && length != 23)
        return {};
    if (text.at(4) != QLatin1Char('-') || text.at(7) != QLatin1Char('-'))
        return {};
    const QDate date(digits(text, 0, 4), digits(text, 5, 2), digits(text, 8, 2));
    // digits gives -1 for a bad year too, and QDate accepts negative years, so the year is checked
    // again on its own.
    if (!date.isValid() || digits(text, 0, 4) < 0)
        return {};
    if (length == 10)
        return QDateTime(date, QTime(0, 0));
    // A T before the time only with seconds, as the server formats have it.
    const bool separated =
        text.at(10) == QLatin1Char(' ') || (text.at(10) == QLatin1Char('T') && length > 16);
    if (!separated || text.at(13) != QLatin1Char(':'))
        return {};
    if (length > 16 && text.at(16) != QLatin1Char(':'))
        return {};
    if (length > 19 && text.at(19) != QLatin1Char('.'))
        return {};
    const int hours = digits(text, 11, 2);
    const int minutes = digits(text, 14, 2);
    // "2024-03-05 14:30" gives 14:30:00.000; "2024-03-05T14:30:15.250" gives 14:30:15.250.
    const int seconds = length > 16 ? digits(text, 17, 2) : 0;
    const int milliseconds = length > 19 ? digits(text, 20, 3) : 0;
    if (hours < 0 || minutes < 0 || seconds < 0 || milliseconds < 0)
        return {};
    const QTime time(hours, minutes, seconds, milliseconds);
    if (!time.isValid())
        return {};
    return QDateTime(date, time);
}

} // namespace

namespace FieldValue {

QDateTime zeroDate()
{
    // 30 December 1899 at midnight.
    return QDateTime(QDate(1899, 12, 30), QTime(0, 0));
}

QString formatFloat(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0"); // also for -0
    // 'g' with 15 digits drops trailing zeros, so 12.50 prints as "12.5" and 3.0 as "3"; very
    // large or small magnitudes switch to exponent form.
    QString text = QString::number(value, 'g', 15);
    const qsizetype e = text.indexOf(QLatin1Char('e'));
    if (e >= 0) {
        // "1e+20" -> "1E20", "1.5e-05" -> "1.5E-5"
        const int exponent = text.mid(e + 1).toInt();
        text = text.left(e) + QLatin1Char('E') + QString::number(exponent);
    }
    const QString point = QLocale().decimalPoint();
    // With a comma as decimal point, 1.5E-5 becomes "1,5E-5".
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

namespace {

QString dateTimeText(const QDateTime& value)
{
    QString text = QLocale().toString(value.date(), RegionalDate::shortDateFormat());
    // Exactly midnight prints as the date alone, so a date without a time and one at 00:00:00 look
    // the same.
    if (value.time() != QTime(0, 0))
        text += QLatin1Char(' ') + value.time().toString(QStringLiteral("HH:mm:ss"));
    return text;
}

QString withoutTrailingBlanks(QString text)
{
    qsizetype end = text.size();
    // Only spaces are stripped; tabs and other blanks stay.
    while (end > 0 && text.at(end - 1) == QLatin1Char(' '))
        --end;
    text.truncate(end);
    return text;
}

} // namespace

QString toText(const QVariant& value, FieldType type)
{
    // A null value gives empty text for every type before any conversion, so a null DateTime never
    // becomes the zero date here.
    if (value.isNull())
        return QString();
    switch (type) {
    case FieldType::Text:
        return value.toString();
    case FieldType::FixedText:
        return withoutTrailingBlanks(value.toString());
    case FieldType::Float: {
        bool ok = false;
        const double number = value.toDouble(&ok);
        // When the value does not convert to a number, its own text is returned instead of
        // failing.
        return ok ? formatFloat(number) : value.toString();
    }
    case FieldType::SmallInt:
    case FieldType::Integer: {
        bool ok = false;
        const qlonglong number = value.toLongLong(&ok);
        return ok ? QString::number(number) : value.toString();
    }
    case FieldType::DateTime: {
        const QDateTime dateTime = toDateTime(value);
        return dateTimeText(dateTime);
    }
    case FieldType::Blob:
        // Byte arrays are read as UTF-8; other blob values use their text form.
        if (value.typeId() == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return value.toString();
    }
    return value.toString();
}

QDateTime toDateTime(const QVariant& value)
{
    // Null and blank text both give the zero date rather than an error.
    if (value.isNull())
        return zeroDate();
    switch (value.typeId()) {
    case QMetaType::QDateTime:
        return value.toDateTime();
    case QMetaType::QDate:
        // A plain date becomes midnight at the start of that day.
        return value.toDate().startOfDay();
    default:
        break;
    }
    const QString text = value.toString().trimmed();
    if (text.isEmpty())
        return zeroDate();
    if (QDateTime parsed = parseIsoDateTime(text); parsed.isValid())
        return parsed;
    // These formats cover what the fixed-position reader refuses, at the cost of the general
    // parser.
    static const char* const formats[] = {"yyyy-MM-dd HH:mm:ss.zzz", "yyyy-MM-dd HH:mm:ss",
                                          "yyyy-MM-ddTHH:mm:ss.zzz", "yyyy-MM-ddTHH:mm:ss",
                                          "yyyy-MM-dd HH:mm",        "yyyy-MM-dd"};
    for (const char* format : formats) {
        QDateTime parsed = QDateTime::fromString(text, QLatin1String(format));
        if (parsed.isValid())
            return parsed;
    }
    // Text that fits neither reader throws, naming the trimmed text.
    throw ConversionError(QStringLiteral("'%1' is not a valid date and time").arg(text));
}

FieldType typeOfValue(const QVariant& value)
{
    // Decides by the value's stored type only, never its content: the text "12" stays Text.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FieldType::Float;
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return FieldType::Integer;
    case QMetaType::QDate:
    case QMetaType::QDateTime:
        return FieldType::DateTime;
    case QMetaType::QByteArray:
        return FieldType::Blob;
    default:
        return FieldType::Text;
    }
}

} // namespace FieldValue

} // namespace shelvix::platform
