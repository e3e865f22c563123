/*
 * Declares the label table's fields in one ordered list, each with a name, a kind, a width and
 * further values, and creates a new table file from that list. The list's order is the field index
 * order used throughout the table. create writes only Text and Number fields, so calculated fields
 * never reach the file.
 */
#include "labels/table/LabelTableLayout.h"

#include "platform/paradox/ParadoxTable.h"

namespace shelvix::labels {

namespace LabelTableLayout {

// Built once on first use and returned by reference, so every caller sees the same entries in the
// same order.
const std::vector<FieldDef>& fields()
{
    static const std::vector<FieldDef> list = {
        {"SCANCODE", Kind::Text, 20, "Scan Code", 20, true},
        {"NAME", Kind::Text, 40, "Name", 40, true},
        {"UNIT", Kind::Text, 6, "Unit", 10, true},
        {"GROUP", Kind::Text, 6, "Group", 10, true},
        {"DEPARTMENT", Kind::Text, 6, "Department", 10, true},
        {"CATEGORY", Kind::Text, 6, "Category", 10, true},
        {"BRAND", Kind::Text, 6, "Brand", 10, true},
        {"COLOR", Kind::Text, 6, "Color", 10, true},
        {"SIZE", Kind::Text, 6, "Size", 10, true},
        {"PRICE", Kind::Number, 0, "Price", 10, true},
        {"LOCCODE", Kind::Text, 10, "Location", 0, false},
        {"FORMAT", Kind::Text, 10, "Format", 0, false},
        {"QTY", Kind::Number, 0, "Quantity", 0, false},
        {"COST", Kind::Number, 0, "Cost", 0, false},
        {"ORDER_QTY", Kind::Number, 0, "", 0, false},
        {"MIN_LEVEL", Kind::Number, 0, "", 0, false},
        {"NORM_LEVEL", Kind::Number, 0, "", 0, false},
        {"PRICE_DOLLOR", Kind::Calculated, 10, "", 0, false},
        {"PRICE_CENT", Kind::Calculated, 10, "", 0, false},
        {"PLUCODE", Kind::Text, 16, "", 0, false},
        {"ALUCODE", Kind::Text, 40, "", 0, false},
        {"BARCODE", Kind::Text, 40, "", 0, false},
        {"SHORTDESC", Kind::Text, 20, "Short Desc.", 0, true},
        {"OTHERDESC", Kind::Text, 40, "Other Desc.", 0, true},
        {"DATE_FROM", Kind::Text, 20, "Date From", 0, true},
        {"DATE_TO", Kind::Text, 20, "Date To", 0, true},
    };
    return list;
}

// Text fields become Alpha columns of their declared width and Number fields become Number columns
// of size 8; the calculated PRICE_DOLLOR and PRICE_CENT are skipped.
void create(const QString& path)
{
    std::vector<platform::ParadoxHeader::NewField> stored;
    for (const FieldDef& f : fields()) {
        if (f.kind == Kind::Text)
            stored.push_back({QLatin1String(f.name), platform::ParadoxFieldType::Alpha, f.size});
        else if (f.kind == Kind::Number)
            stored.push_back({QLatin1String(f.name), platform::ParadoxFieldType::Number, 8});
    }
    platform::ParadoxTable::create(path, stored);
}

} // namespace LabelTableLayout

} // namespace shelvix::labels
