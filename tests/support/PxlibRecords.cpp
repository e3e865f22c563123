/*
 * Reads a Paradox table with pxlib. One buffer of the table's record size is filled row by row in
 * table order, and each filled buffer is appended to the result. The first row that fails stops
 * the read and its index goes into the problem.
 */
#include "support/PxlibRecords.h"

extern "C" {
#include <paradox.h>
}

namespace shelvix::test {

PxlibRecords readWithPxlib(const QString& path)
{
    PxlibRecords read;
    PX_boot();
    pxdoc_t* doc = PX_new();
    if (PX_open_file(doc, path.toLocal8Bit().constData()) < 0) {
        PX_delete(doc);
        read.problem = QStringLiteral("pxlib cannot open it");
        return read;
    }
    QByteArray record(PX_get_recordsize(doc), '\0');
    const int count = PX_get_num_records(doc);
    for (int i = 0; i < count; ++i) {
        // data() detaches the buffer from the copy just stored, so earlier records keep their own
        // bytes.
        if (!PX_get_record(doc, i, record.data())) {
            read.problem = QStringLiteral("pxlib cannot read row %1 of %2").arg(i).arg(count);
            break;
        }
        read.records.push_back(record);
    }
    PX_close(doc);
    PX_delete(doc);
    return read;
}

} // namespace shelvix::test
