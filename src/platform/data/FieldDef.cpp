/*
 * Gives each FieldType a readable name for messages, e.g. SmallInt as "16-bit integer".
 */
#include "platform/data/FieldDef.h"

namespace shelvix::platform {

QString FieldDef::typeName(FieldType type)
{
    switch (type) {
    case FieldType::Text:
        return QStringLiteral("text");
    case FieldType::FixedText:
        return QStringLiteral("fixed text");
    case FieldType::Float:
        return QStringLiteral("float");
    case FieldType::DateTime:
        return QStringLiteral("date-time");
    case FieldType::SmallInt:
        return QStringLiteral("16-bit integer");
    case FieldType::Integer:
        return QStringLiteral("32-bit integer");
    case FieldType::Blob:
        return QStringLiteral("blob");
    }
    // Reached only for a value outside the enumerators, such as one cast from an integer.
    return QStringLiteral("unknown");
}

} // namespace shelvix::platform
