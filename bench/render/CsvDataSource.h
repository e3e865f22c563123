#pragma once

#include "report/data/ReportDataSource.h"

#include <QFile>
#include <QStringList>

namespace shelvix::bench {

// Rows of a comma-separated file with a heading line (no quoting), read one at a time so a job
// of any size runs in flat memory.
class CsvDataSource : public report::ReportDataSource
{
public:
    explicit CsvDataSource(const QString& fileName);

    QList<report::DataField> fields() const override { return m_fields; }
    void first() override;
    void next() override;
    bool eof() const override { return m_eof; }
    QString fieldText(int field) const override;
    qint64 recordCount() const override { return m_count; }

private:
    QFile m_file;
    QList<report::DataField> m_fields;
    qint64 m_count = 0;
    qint64 m_dataStart = 0;
    bool m_eof = true;
    QStringList m_current;
};

} // namespace shelvix::bench
