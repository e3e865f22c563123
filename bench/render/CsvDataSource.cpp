/*
 * Reads a comma-separated file with a heading line. The constructor counts the rows once; first
 * and next then step through the file, skipping blank lines.
 */
#include "CsvDataSource.h"

#include <stdexcept>

namespace shelvix::bench {

CsvDataSource::CsvDataSource(const QString& fileName) : m_file(fileName)
{
    if (!m_file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot open " + fileName.toStdString());
    // Every heading name becomes a text field of size 40. m_dataStart marks the first data line so
    // that first can seek back to it.
    const QByteArray heading = m_file.readLine().trimmed();
    for (const QByteArray& name : heading.split(','))
        m_fields.append({QString::fromLatin1(name), report::DataFieldType::Text, 40});
    m_dataStart = m_file.pos();
    while (!m_file.atEnd())
        if (!m_file.readLine().trimmed().isEmpty())
            ++m_count;
    first();
}

void CsvDataSource::first()
{
    m_file.seek(m_dataStart);
    m_eof = false;
    next();
}

void CsvDataSource::next()
{
    while (!m_file.atEnd()) {
        const QByteArray line = m_file.readLine().trimmed();
        if (line.isEmpty())
            continue;
        m_current = QString::fromUtf8(line).split(QLatin1Char(','));
        return;
    }
    // At the end eof is set and the row is cleared, so fieldText then returns empty strings.
    m_eof = true;
    m_current.clear();
}

QString CsvDataSource::fieldText(int field) const
{
    return field >= 0 && field < m_current.size() ? m_current[field] : QString();
}

} // namespace shelvix::bench
