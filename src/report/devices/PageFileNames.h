#pragma once

#include <QString>

namespace shelvix::report {

// Names of the files of a job that writes a file per page: the first page gets the name asked
// for, later pages the name with "-N" before the extension (labels.png, labels-2.png, ...).
namespace PageFileNames {

QString forPage(const QString& fileName, int pageNumber);

} // namespace PageFileNames

} // namespace shelvix::report
