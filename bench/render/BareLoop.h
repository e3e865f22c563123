#pragma once

#include <QString>

namespace shelvix::bench {

class CsvDataSource;

// The ceiling: the same texts and bars drawn straight onto a QPdfWriter, with no layout model,
// no page objects and no clipping. Returns the number of pages.
int renderBareLoop(CsvDataSource& source, const QString& pdf);

} // namespace shelvix::bench
