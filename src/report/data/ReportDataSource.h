#pragma once

#include "report/data/DataField.h"

#include <QList>
#include <QString>

namespace shelvix::report {

// What a report reads its rows from: a field list and a cursor over the rows in the source's own
// order (for the label table: as it is filtered at that moment). Values come as the text the
// source displays, calculated fields included. The report only reads; it never changes rows.
class ReportDataSource
{
public:
    virtual ~ReportDataSource() = default;

    // The fields in the source's order, calculated fields included.
    virtual QList<DataField> fields() const = 0;

    // Moves to the first row; eof() is then true when there are no rows.
    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;

    // The current row's value of the field at that position of fields(), as display text.
    virtual QString fieldText(int field) const = 0;

    // The number of rows, or -1 when the source cannot tell without reading them all.
    virtual qint64 recordCount() const { return -1; }
};

} // namespace shelvix::report
