#pragma once

#include "report/data/ReportDataSource.h"

#include <QStringList>
#include <functional>

namespace shelvix::report {

// A data source over rows held in memory, or made on demand by a generator (a benchmark job of
// any size without holding its rows).
class MemoryDataSource : public ReportDataSource
{
public:
    using Generator = std::function<QStringList(qint64 row)>;

    MemoryDataSource(QList<DataField> fields, QList<QStringList> rows);
    MemoryDataSource(QList<DataField> fields, qint64 rowCount, Generator generator);

    QList<DataField> fields() const override { return m_fields; }
    void first() override;
    void next() override;
    bool eof() const override { return m_row >= recordCount(); }
    QString fieldText(int field) const override;
    qint64 recordCount() const override;

private:
    void load();

    QList<DataField> m_fields;
    QList<QStringList> m_rows;
    qint64 m_generatedCount = -1;
    Generator m_generator;
    qint64 m_row = 0;
    QStringList m_current;
};

} // namespace shelvix::report
