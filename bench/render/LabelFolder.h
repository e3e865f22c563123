#pragma once

#include <QString>

namespace shelvix::bench {

// Lays out a program folder whose label table holds the CSV's labels (store 0001, label format 1)
// and whose templates are the default ones, so shelvix-tool render can run on it.
void createLabelFolder(const QString& csv, const QString& folder);

} // namespace shelvix::bench
