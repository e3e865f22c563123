/*
 * Serves rows from a list or from a generator. load() keeps the current row's values in m_current,
 * so the generator runs once per row reached, not once per field read.
 */
#include "report/data/MemoryDataSource.h"

namespace shelvix::report {

MemoryDataSource::MemoryDataSource(QList<DataField> fields, QList<QStringList> rows)
    : m_fields(std::move(fields)), m_rows(std::move(rows))
{
    // Both constructors load row 0, so a new source already sits on its first row.
    load();
}

MemoryDataSource::MemoryDataSource(QList<DataField> fields, qint64 rowCount, Generator generator)
    : m_fields(std::move(fields)), m_generatedCount(rowCount), m_generator(std::move(generator))
{
    load();
}

void MemoryDataSource::first()
{
    m_row = 0;
    load();
}

void MemoryDataSource::next()
{
    // next() stops at the end, so m_row never passes recordCount().
    if (!eof())
        ++m_row;
    load();
}

QString MemoryDataSource::fieldText(int field) const
{
    return field >= 0 && field < m_current.size() ? m_current[field] : QString();
}

qint64 MemoryDataSource::recordCount() const
{
    return m_generator ? m_generatedCount : m_rows.size();
}

void MemoryDataSource::load()
{
    if (eof())
        m_current.clear();
    else
        m_current = m_generator ? m_generator(m_row) : m_rows[m_row];
}

} // namespace shelvix::report
