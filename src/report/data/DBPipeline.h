#pragma once

#include "report/data/PipelineField.h"

#include <QList>
#include <QString>

namespace shelvix::report {

class ReportDataSource;

// The report's data pipeline over a data source. It declares a field list; with automatic field
// creation on, binding a source rebuilds the list from the source's fields (one per field, in the
// source's order, alias = name). Unbound, it has no rows. The source is not owned.
class DBPipeline
{
public:
    explicit DBPipeline(QString userName = QStringLiteral("DBPipeline"));

    QString userName() const { return m_userName; }

    void setDeclaredFields(QList<PipelineField> fields);
    QList<PipelineField> fields() const { return m_fields; }
    // Position of the field with this alias (or name), -1 when there is none.
    int indexOf(const QString& aliasOrName) const;

    bool autoCreateFields() const { return m_autoCreateFields; }
    void setAutoCreateFields(bool on) { m_autoCreateFields = on; }

    void setDataSource(ReportDataSource* source);
    ReportDataSource* dataSource() const { return m_source; }

    // The cursor over the rows, in the source's order.
    void first();
    void next();
    bool eof() const;
    qint64 recordCount() const;
    // The current row's value of the pipeline field at that position, as the source shows it.
    QString value(int field) const;

private:
    void mapFields();

    QString m_userName;
    QList<PipelineField> m_fields;
    QList<int> m_sourceIndex; // pipeline field -> source field, -1 when missing
    ReportDataSource* m_source = nullptr;
    bool m_autoCreateFields = true;
};

} // namespace shelvix::report
