#pragma once

#include <QByteArray>
#include <QString>
#include <vector>

namespace shelvix::test {

// The rows of a Paradox table as pxlib, an independent reader, reads them: each record's raw
// bytes in the table's order, up to the first it cannot read, and what went wrong if anything.
struct PxlibRecords
{
    std::vector<QByteArray> records;
    QString problem; // empty when every row was read
};

PxlibRecords readWithPxlib(const QString& path);

} // namespace shelvix::test
