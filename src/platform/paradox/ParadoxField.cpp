/*
 * Checks the field descriptors read from a table header: whether a type byte is one of the
 * enumerated field types, and whether a size suits that type.
 */
#include "platform/paradox/ParadoxField.h"

namespace shelvix::platform {

bool isKnownParadoxFieldType(unsigned char type)
{
    // The cases are the seventeen values of ParadoxFieldType, so a byte that passes can be cast to
    // the enum.
    switch (type) {
    case 0x01:
    case 0x02:
    case 0x03:
    case 0x04:
    case 0x05:
    case 0x06:
    case 0x09:
    case 0x0C:
    case 0x0D:
    case 0x0E:
    case 0x0F:
    case 0x10:
    case 0x14:
    case 0x15:
    case 0x16:
    case 0x17:
    case 0x18:
        return true;
    default:
        return false;
    }
}

bool isValidParadoxFieldSize(ParadoxFieldType type, int size)
{
    switch (type) {
    case ParadoxFieldType::Alpha:
        // Alpha and Bytes share the range 1 to 255, the most that the header's one size byte can
        // hold.
        return size >= 1 && size <= 255;
    case ParadoxFieldType::Short:
        return size == 2;
    case ParadoxFieldType::Date:
    case ParadoxFieldType::Long:
    case ParadoxFieldType::Time:
    case ParadoxFieldType::AutoIncrement:
        return size == 4;
    case ParadoxFieldType::Currency:
    case ParadoxFieldType::Number:
    case ParadoxFieldType::Timestamp:
        return size == 8;
    case ParadoxFieldType::Logical:
        return size == 1;
    case ParadoxFieldType::Bcd:
        return size == 17;
    case ParadoxFieldType::Bytes:
        return size >= 1 && size <= 255;
    case ParadoxFieldType::Memo:
    case ParadoxFieldType::Blob:
    case ParadoxFieldType::FormattedMemo:
    case ParadoxFieldType::Ole:
    case ParadoxFieldType::Graphic:
        // The leader kept in the record: up to 240 bytes of text plus a 10-byte reference.
        return size >= 10 && size <= 250;
    }
    // Reached only for a value outside the enumeration, which a byte already passed by
    // isKnownParadoxFieldType never is.
    return false;
}

} // namespace shelvix::platform
