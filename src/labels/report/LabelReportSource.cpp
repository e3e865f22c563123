/*
 * Presents the label table to the report as a forward-only cursor. first() goes back to row 0 and
 * next() moves on; each step copies that row's values through load(), so fieldText reads that copy
 * rather than the table's current row. fields() declares number fields as Double with size 0, and
 * every other field as Text with the field's size.
 */
#include "labels/report/LabelReportSource.h"

#include "labels/table/LabelTable.h"

#include <QLocale>

namespace shelvix::labels {

LabelReportSource::LabelReportSource(LabelTable& table) : m_table(table) {}

QList<report::DataField> LabelReportSource::fields() const
{
    QList<report::DataField> list;
    for (const std::unique_ptr<LabelField>& field : m_table.fields()) {
        const bool number = field->kind() == LabelField::Kind::Number;
        list.append({field->fieldName(),
                     number ? report::DataFieldType::Double : report::DataFieldType::Text,
                     number ? 0 : field->size()});
    }
    return list;
}

qint64 LabelReportSource::recordCount() const
{
    // An inactive table counts as empty, so eof() is true at once and load() keeps the values
    // empty.
    return m_table.active() ? m_table.recordCount() : 0;
}

void LabelReportSource::first()
{
    m_row = 0;
    load();
}

void LabelReportSource::next()
{
    // At eof the row stays put, so extra next() calls are harmless.
    if (!eof())
        ++m_row;
    load();
}

bool LabelReportSource::eof() const
{
    return m_row >= recordCount();
}

void LabelReportSource::load()
{
    m_values = eof() ? std::vector<QVariant>() : m_table.rowValues(m_row);
}

QString LabelReportSource::fieldText(int field) const
{
    if (field < 0 || field >= static_cast<int>(m_values.size()))
        return {};
    const QVariant& value = m_values[static_cast<size_t>(field)];
    if (!value.isValid())
        return {};
    if (m_table.fields()[static_cast<size_t>(field)]->kind() == LabelField::Kind::Number) {
        // With no group separator and 'g' at 15 digits, 1234.5 reads "1234.5", or "1234,5" where
        // the region uses a decimal comma.
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    return value.toString();
}

} // namespace shelvix::labels
