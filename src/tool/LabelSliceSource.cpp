#include "LabelSliceSource.h"

#include "LabelFilter.h"
#include "LabelPriceSplit.h"
#include "LabelReportSource.h"
#include "LabelTable.h"

#include <QFileInfo>

namespace LabelSliceSource {

namespace {

struct TableHolder
{
    std::unique_ptr<LabelTable> table;
};

// The label table opened on one slice, owned by the data source that reads it.
class OwnedSlice : private TableHolder, public LabelReportSource
{
public:
    explicit OwnedSlice(std::unique_ptr<LabelTable> table)
        : TableHolder{std::move(table)}, LabelReportSource(*TableHolder::table)
    {
    }
};

} // namespace

std::unique_ptr<ReportDataSource> open(const QString& labelTablePath, const QString& storeCode,
                                       int labelFormat)
{
    const QFileInfo file(labelTablePath);
    auto table = std::make_unique<LabelTable>();
    table->setDatabaseName(file.absolutePath() + QLatin1Char('/'));
    table->setTableName(file.fileName());
    table->setOnCalcFields(LabelPriceSplit::calcFields);
    table->setFilter(labelFilter(storeCode, labelFormat));
    table->setFiltered(true);
    table->open();
    return std::make_unique<OwnedSlice>(std::move(table));
}

} // namespace LabelSliceSource
