/*
 * Creates the demo label table only once: if the file exists it returns at once. Otherwise it
 * creates the table layout, opens the table by its folder (with a trailing slash) and its file
 * name, collects six fixed items as rows of field and value pairs, appends them in one call and
 * closes the table.
 */
#include "tool/DemoLabelTable.h"

#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"

#include <QFileInfo>

namespace shelvix {

namespace DemoLabelTable {

void create(const QString& path, const QString& storeCode)
{
    if (QFileInfo::exists(path))
        return;
    labels::LabelTableLayout::create(path);

    struct Item
    {
        const char* code;
        const char* name;
        const char* unit;
        double price;
        int format;
    };
    const Item items[] = {
        {"9300601000014", "Full Cream Milk 2L", "EA", 3.49, 1},
        {"9310072000015", "Wholemeal Bread 700g", "EA", 4.2, 1},
        {"9300633000018", "Free Range Eggs 12pk", "DOZ", 6.95, 1},
        {"9310155000019", "Orange Juice 1L", "EA", 2.675, 1},
        {"9300675000013", "Basmati Rice 5kg", "BAG", 12.5, 2},
        {"9310036000017", "Olive Oil 750ml", "BTL", 9.999, 2},
    };
    labels::LabelTable table;
    const QFileInfo info(path);
    table.setDatabaseName(info.absolutePath() + u'/');
    table.setTableName(info.fileName());
    table.open();
    std::vector<std::vector<std::pair<labels::LabelField*, QVariant>>> rows;
    for (const Item& item : items) {
        // Every row gets the given store code and uses the item code as its barcode too; FORMAT is
        // stored as text and QTY as the number 1.
        auto field = [&](const char* name) { return &table.fieldByName(QLatin1String(name)); };
        rows.push_back({
            {field("SCANCODE"), QLatin1String(item.code)},
            {field("NAME"), QLatin1String(item.name)},
            {field("UNIT"), QLatin1String(item.unit)},
            {field("PRICE"), item.price},
            {field("LOCCODE"), storeCode},
            {field("FORMAT"), QString::number(item.format)},
            {field("QTY"), 1.0},
            {field("BARCODE"), QLatin1String(item.code)},
        });
    }
    table.appendRows(rows);
    table.close();
}

} // namespace DemoLabelTable

} // namespace shelvix
