#pragma once

#include <QString>

namespace shelvix::labels {

// The label filter: the slice of the label table that belongs to one store and one label format,
// "LocCode='<store>' And Format=<number>", the store code quoted with any single quote doubled.
QString labelFilter(const QString& storeCode, int labelFormat);

} // namespace shelvix::labels
