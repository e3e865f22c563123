#pragma once

#include <QString>

namespace shelvix::platform {

// The field types of a Paradox table, by the type byte the file stores.
enum class ParadoxFieldType : unsigned char
{
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Currency = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FormattedMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoIncrement = 0x16,
    Bcd = 0x17,
    Bytes = 0x18,
};

// One field of a table: its name, type, size in the record and place in the record.
struct ParadoxField
{
    QString name;
    ParadoxFieldType type = ParadoxFieldType::Alpha;
    int size = 0;   // bytes in the record
    int offset = 0; // from the start of the record
};

// Whether the type byte names a field type this reader knows, and whether the size suits it.
bool isKnownParadoxFieldType(unsigned char type);
bool isValidParadoxFieldSize(ParadoxFieldType type, int size);

} // namespace shelvix::platform
