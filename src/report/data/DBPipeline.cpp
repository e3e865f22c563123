/*
 * Keeps a pipeline field list and, for each of its fields, an index into the bound source's
 * fields. setDeclaredFields and setDataSource both rebuild that index through mapFields; the
 * cursor and value() then forward to the source.
 */
#include "report/data/DBPipeline.h"

#include "report/data/ReportDataSource.h"

namespace shelvix::report {

DBPipeline::DBPipeline(QString userName) : m_userName(std::move(userName)) {}

void DBPipeline::setDeclaredFields(QList<PipelineField> fields)
{
    m_fields = std::move(fields);
    mapFields();
}

int DBPipeline::indexOf(const QString& aliasOrName) const
{
    // All aliases are tried before any name, so an alias wins over another field's name; both
    // tests ignore case, so "price" matches the alias "PRICE".
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].fieldAlias.compare(aliasOrName, Qt::CaseInsensitive) == 0)
            return i;
    for (int i = 0; i < m_fields.size(); ++i)
        if (m_fields[i].fieldName.compare(aliasOrName, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

void DBPipeline::setDataSource(ReportDataSource* source)
{
    m_source = source;
    // The list is only rebuilt when there is a source; binding null keeps the current list and
    // leaves every field unmapped.
    if (m_source && m_autoCreateFields) {
        QList<PipelineField> rebuilt;
        for (const DataField& field : m_source->fields()) {
            PipelineField f;
            f.fieldName = field.name;
            f.fieldAlias = field.name;
            f.dataType = field.type;
            f.fieldLength = field.type == DataFieldType::Text ? field.size : 0;
            // Text fields are at least 10 wide (size 6 gives 10, size 40 gives 40); other types
            // get length 0 and width 10.
            f.displayWidth = field.type == DataFieldType::Text ? qMax(field.size, 10) : 10;
            f.alignment =
                field.type == DataFieldType::Text ? TextAlignment::Left : TextAlignment::Right;
            rebuilt.append(f);
        }
        m_fields = rebuilt;
    }
    mapFields();
}

void DBPipeline::mapFields()
{
    m_sourceIndex.clear();
    // Matching uses fieldName, not the alias, and takes the first source field of that name in any
    // case; with no source every entry is -1.
    const QList<DataField> sourceFields = m_source ? m_source->fields() : QList<DataField>();
    for (const PipelineField& field : m_fields) {
        int found = -1;
        for (int i = 0; i < sourceFields.size(); ++i) {
            if (sourceFields[i].name.compare(field.fieldName, Qt::CaseInsensitive) == 0) {
                found = i;
                break;
            }
        }
        m_sourceIndex.append(found);
    }
}

void DBPipeline::first()
{
    if (m_source)
        m_source->first();
}

void DBPipeline::next()
{
    if (m_source)
        m_source->next();
}

bool DBPipeline::eof() const
{
    return !m_source || m_source->eof();
}

qint64 DBPipeline::recordCount() const
{
    return m_source ? m_source->recordCount() : 0;
}

QString DBPipeline::value(int field) const
{
    // A field that is unbound, out of range or unmapped reads as empty text rather than failing.
    if (!m_source || field < 0 || field >= m_sourceIndex.size() || m_sourceIndex[field] < 0)
        return {};
    return m_source->fieldText(m_sourceIndex[field]);
}

} // namespace shelvix::report
