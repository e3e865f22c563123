#pragma once

#include <QString>

namespace shelvix::bench {

// Generates a SQLite POS database of items at file unless it is already there (generating a
// large one takes minutes, so benchmark runs reuse it). Returns the seconds spent, 0 when reused.
double makeSqliteOnce(const QString& file, int items);

} // namespace shelvix::bench
