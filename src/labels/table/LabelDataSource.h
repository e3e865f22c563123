#pragma once

#include <QObject>

namespace shelvix::labels {

class LabelTable;

// The data source dsLabel: what the grid, the navigator and the report's data pipeline reach the
// label table through, so that they all see the same filtered rows and current row.
class LabelDataSource : public QObject
{
    Q_OBJECT
public:
    explicit LabelDataSource(LabelTable& dataSet, QObject* parent = nullptr)
        : QObject(parent), m_dataSet(dataSet)
    {
    }

    LabelTable& dataSet() const { return m_dataSet; }

private:
    LabelTable& m_dataSet;
};

} // namespace shelvix::labels
