#pragma once

#include "report/data/ReportDataSource.h"

#include <QVariant>
#include <vector>

namespace shelvix::labels {

class LabelTable;

// The label table as the report's data source (what the label print dialog binds its pipeline
// to): the table's fields in its order, calculated fields included, and its visible rows as the
// label filter shows them, without moving the table's own current row. Numbers come as text with
// up to 15 significant digits in the regional format, as the table's fields give them.
class LabelReportSource : public report::ReportDataSource
{
public:
    explicit LabelReportSource(LabelTable& table);

    QList<report::DataField> fields() const override;
    void first() override;
    void next() override;
    bool eof() const override;
    QString fieldText(int field) const override;
    qint64 recordCount() const override;

private:
    void load();

    LabelTable& m_table;
    int m_row = 0;
    std::vector<QVariant> m_values;
};

} // namespace shelvix::labels
