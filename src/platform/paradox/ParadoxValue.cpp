#include "platform/paradox/ParadoxValue.h"

#include "platform/paradox/ParadoxTextCodec.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <bit>
#include <cmath>
#include <cstring>

namespace shelvix::platform {

namespace ParadoxValue {

namespace {

quint64 bigEndian(QByteArrayView bytes)
{
    quint64 value = 0;
    for (const char b : bytes)
        value = (value << 8) | quint8(b);
    return value;
}

// 1 January of year 1 as a Julian day; Paradox counts days from there, that day being day 1.
constexpr qint64 ParadoxDayZero = 1721425;

// The end of year 9999 in Paradox timestamp milliseconds: 3,652,060 days.
constexpr double MaxTimestampMs = 3652060.0 * 86400000.0;

QDate dateFromDays(qint64 days)
{
    return QDate::fromJulianDay(ParadoxDayZero + days);
}

QVariant readBcd(QByteArrayView bytes)
{
    // Byte 0: sign bit (set for positive) and the number of decimals; then 32 packed nibbles.
    const quint8 head = quint8(bytes[0]);
    const bool positive = head & 0x80;
    const int decimals = head & 0x3F;
    double value = 0;
    for (int i = 0; i < 32; ++i) {
        quint8 nibble = quint8(bytes[1 + i / 2]);
        nibble = (i % 2 == 0) ? nibble >> 4 : nibble & 0x0F;
        if (!positive)
            nibble = 0x0F - nibble;
        value = value * 10 + (nibble > 9 ? 0 : nibble);
    }
    value /= std::pow(10.0, decimals);
    return positive ? value : -value;
}

} // namespace

bool isNull(QByteArrayView bytes)
{
    for (const char b : bytes)
        if (b != 0)
            return false;
    return true;
}

std::optional<double> readNumber(QByteArrayView bytes)
{
    quint64 bits = bigEndian(bytes.first(8));
    if (bits == 0)
        return std::nullopt;
    if (bits & 0x8000000000000000ULL)
        bits &= ~0x8000000000000000ULL;
    else
        bits = ~bits;
    return std::bit_cast<double>(bits);
}

void writeNumber(char* target, std::optional<double> value)
{
    quint64 bits = 0;
    if (value) {
        bits = std::bit_cast<quint64>(*value);
        if (bits & 0x8000000000000000ULL)
            bits = ~bits;
        else
            bits |= 0x8000000000000000ULL;
    }
    for (int i = 7; i >= 0; --i) {
        target[i] = char(bits & 0xFF);
        bits >>= 8;
    }
}

std::optional<qint64> readInteger(QByteArrayView bytes)
{
    const int size = int(bytes.size());
    quint64 bits = bigEndian(bytes);
    if (bits == 0)
        return std::nullopt;
    const quint64 signBit = quint64(1) << (size * 8 - 1);
    bits ^= signBit;
    // Sign-extend the two's complement value of the field's width.
    if (bits & signBit)
        return qint64(bits) - qint64(signBit << 1);
    return qint64(bits);
}

QVariant read(const ParadoxField& field, QByteArrayView record, const ParadoxTextCodec& codec)
{
    const QByteArrayView bytes = record.sliced(field.offset, field.size);
    switch (field.type) {
    case ParadoxFieldType::Alpha: {
        const QString text = codec.decode(bytes);
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Currency:
        if (auto value = readNumber(bytes))
            return *value;
        return {};
    case ParadoxFieldType::Short:
    case ParadoxFieldType::Long:
    case ParadoxFieldType::AutoIncrement:
        if (auto value = readInteger(bytes))
            return *value;
        return {};
    case ParadoxFieldType::Date:
        if (auto value = readInteger(bytes))
            return dateFromDays(*value);
        return {};
    case ParadoxFieldType::Time:
        if (auto value = readInteger(bytes))
            return QTime::fromMSecsSinceStartOfDay(int(*value % 86400000));
        return {};
    case ParadoxFieldType::Timestamp:
        if (auto value = readNumber(bytes)) {
            // Milliseconds since the start of 1 January of year 1 (that day being day 1). A value
            // that is no count of milliseconds of a date (NaN, infinite, beyond year 9999 or
            // before year 1) is damage in the record and reads as no value.
            if (!(*value >= 0 && *value < MaxTimestampMs))
                return {};
            const auto ms = static_cast<qint64>(*value);
            const QDate date = dateFromDays(ms / 86400000);
            return QDateTime(date, QTime::fromMSecsSinceStartOfDay(int(ms % 86400000)));
        }
        return {};
    case ParadoxFieldType::Logical:
        if (bytes[0] == 0)
            return {};
        return bool(quint8(bytes[0]) & 0x7F);
    case ParadoxFieldType::Bcd:
        if (isNull(bytes))
            return {};
        return readBcd(bytes);
    case ParadoxFieldType::Bytes:
        if (isNull(bytes))
            return {};
        return bytes.toByteArray();
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::FormattedMemo: {
        // The start of the text is kept in the record ahead of the 10-byte reference.
        const QString text = codec.decode(bytes.first(field.size - 10));
        return text.isEmpty() ? QVariant() : QVariant(text);
    }
    case ParadoxFieldType::Blob:
    case ParadoxFieldType::Ole:
    case ParadoxFieldType::Graphic:
        if (isNull(bytes))
            return {};
        return bytes.first(field.size - 10).toByteArray();
    }
    return {};
}

void writeAlpha(const ParadoxField& field, char* record, const QString& text,
                const ParadoxTextCodec& codec)
{
    const QByteArray encoded = codec.encode(text, field.size);
    char* target = record + field.offset;
    std::memset(target, 0, size_t(field.size));
    std::memcpy(target, encoded.constData(), size_t(encoded.size()));
}

} // namespace ParadoxValue

} // namespace shelvix::platform
