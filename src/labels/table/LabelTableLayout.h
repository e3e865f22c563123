#pragma once

#include <QString>
#include <vector>

namespace shelvix::labels {

// The declared fields of the label work table, in their order: what the program reaches the table
// through, and what `shelvix-tool create-label-table` lays out in a new file.
namespace LabelTableLayout {

enum class Kind
{
    Text,
    Number,
    Calculated
};

struct FieldDef
{
    const char* name;
    Kind kind;
    int size;                 // characters for text fields; 0 for numbers
    const char* displayLabel; // empty: the field name serves
    int displayWidth;         // characters; 0 when not set
    bool visible;
};

const std::vector<FieldDef>& fields();

// The table name; the file is this name with ".DB" in the template folder.
inline constexpr const char* TableName = "Shelvix";

// Creates an empty label table file with the stored fields above. Fails if the file exists.
void create(const QString& path);

} // namespace LabelTableLayout

} // namespace shelvix::labels
