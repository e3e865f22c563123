#pragma once

#include <QString>

namespace shelvix {

// The demo's label table: a new Shelvix.DB holding a few labels of the demo store for formats 1
// and 2, so the grid has something to show. An existing table is left as it is.
namespace DemoLabelTable {

void create(const QString& path, const QString& storeCode);

} // namespace DemoLabelTable

} // namespace shelvix
