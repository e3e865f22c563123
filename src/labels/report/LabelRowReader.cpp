/*
 * Reads rows from the data source's label table by index. The row count comes from that table, not
 * from its current row. text() has three paths: a field with any display format goes through
 * PriceFormat with the region's decimal point; a number field gets up to 15 significant digits
 * without grouping; anything else gives its variant's text.
 */
#include "labels/report/LabelRowReader.h"

#include "labels/table/LabelDataSource.h"
#include "labels/table/LabelTable.h"
#include "labels/table/PriceFormat.h"

#include <QLocale>

namespace shelvix::labels {

QStringList LabelRowReader::fieldNames() const
{
    return m_source.dataSet().fieldNames();
}

int LabelRowReader::rowCount() const
{
    return m_source.dataSet().recordCount();
}

std::vector<QVariant> LabelRowReader::row(int index) const
{
    return m_source.dataSet().rowValues(index);
}

QString LabelRowReader::text(int index, const QString& fieldName) const
{
    LabelTable& table = m_source.dataSet();
    const LabelField& field = table.fieldByName(fieldName);
    // Every call fetches the whole row to read one field.
    const QVariant value = table.rowValues(index)[size_t(field.index())];
    if (!value.isValid())
        return {};
    // The format's own text is not used; any non-empty format means PriceFormat.
    if (!field.displayFormat().isEmpty())
        return PriceFormat::format(value.toDouble(), QLocale().decimalPoint().front());
    if (field.kind() == LabelField::Kind::Number) {
        QLocale locale;
        locale.setNumberOptions(QLocale::OmitGroupSeparator);
        return locale.toString(value.toDouble(), 'g', 15);
    }
    return value.toString();
}

} // namespace shelvix::labels
