#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace shelvix::labels {

class LabelDataSource;

// What the report's data pipeline reads from dsLabel: the field names in their declared order and
// the visible (filtered) rows in table order, each with every field's value, the calculated price
// split included. An empty field gives an invalid QVariant; text fields give QString, number
// fields double. Reading does not move the table's current row.
class LabelRowReader
{
public:
    explicit LabelRowReader(LabelDataSource& source) : m_source(source) {}

    QStringList fieldNames() const;
    int rowCount() const;
    std::vector<QVariant> row(int index) const;
    // The field's text as the grid and the labels show it (the price through "#0.00").
    QString text(int index, const QString& fieldName) const;

private:
    LabelDataSource& m_source;
};

} // namespace shelvix::labels
