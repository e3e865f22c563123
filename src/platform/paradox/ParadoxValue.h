#pragma once

#include "platform/paradox/ParadoxField.h"

#include <QByteArrayView>
#include <QVariant>
#include <optional>

namespace shelvix::platform {

class ParadoxTextCodec;

// Reading and writing one field's bytes in a record. The table keeps its user data high byte
// first, with the sign bit of numbers flipped so that the bytes sort as the values do; an empty
// (null) field is all zero bytes.
namespace ParadoxValue {

bool isNull(QByteArrayView bytes);

// Number (8-byte float). Empty gives nullopt; 0 is a value distinct from empty.
std::optional<double> readNumber(QByteArrayView bytes);
void writeNumber(char* target, std::optional<double> value);

// Short and Long integers (also AutoIncrement).
std::optional<qint64> readInteger(QByteArrayView bytes);

// Any field as a value for display and reading: Alpha as text, numbers as double or integer,
// dates as QDate, times as QTime, timestamps as QDateTime, logical as bool, BCD as double, blob
// fields as the text or bytes kept in the record. An empty field gives an invalid QVariant.
QVariant read(const ParadoxField& field, QByteArrayView record, const ParadoxTextCodec& codec);

// Writes an Alpha field: the text in the table's code page, cut to the field's width.
void writeAlpha(const ParadoxField& field, char* record, const QString& text,
                const ParadoxTextCodec& codec);

} // namespace ParadoxValue

} // namespace shelvix::platform
