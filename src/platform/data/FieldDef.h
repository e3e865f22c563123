#pragma once

#include <QList>
#include <QString>

namespace shelvix::platform {

// The type of a declared field, as the program reads it.
enum class FieldType
{
    Text,      // variable-width text
    FixedText, // fixed-width text; read without its trailing blanks
    Float,
    DateTime,
    SmallInt,
    Integer,
    Blob,
};

// A field that a table or query declares: it opens with exactly these fields, bound by name
// (matched without regard to case).
struct FieldDef
{
    QString name;
    FieldType type = FieldType::Text;
    int width = 0; // in characters, for text; informative only
    bool required = false;

    static QString typeName(FieldType type);
};

using FieldDefs = QList<FieldDef>;

} // namespace shelvix::platform
