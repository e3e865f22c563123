/*
 * Builds the report data source for one store and label format. It opens a LabelTable on the label
 * table file, filters it to that slice and adds the price split as calculated fields. The returned
 * source owns the table.
 */
#include "tool/LabelSliceSource.h"

#include "labels/report/LabelReportSource.h"
#include "labels/table/LabelFilter.h"
#include "labels/table/LabelPriceSplit.h"
#include "labels/table/LabelTable.h"

#include <QFileInfo>

namespace shelvix {

namespace LabelSliceSource {

namespace {

struct TableHolder
{
    std::unique_ptr<labels::LabelTable> table;
};

// The label table opened on one slice, owned by the data source that reads it.
class OwnedSlice : private TableHolder, public labels::LabelReportSource
{
public:
    // TableHolder is the first base, so the table pointer is set before LabelReportSource is built
    // with a reference to the table, and the source is destroyed before the table.
    explicit OwnedSlice(std::unique_ptr<labels::LabelTable> table)
        : TableHolder{std::move(table)}, labels::LabelReportSource(*TableHolder::table)
    {
    }
};

} // namespace

std::unique_ptr<report::ReportDataSource> open(const QString& labelTablePath,
                                               const QString& storeCode, int labelFormat)
{
    const QFileInfo file(labelTablePath);
    auto table = std::make_unique<labels::LabelTable>();
    table->setDatabaseName(file.absolutePath() + QLatin1Char('/'));
    table->setTableName(file.fileName());
    table->setOnCalcFields(labels::LabelPriceSplit::calcFields);
    table->setFilter(labels::labelFilter(storeCode, labelFormat));
    table->setFiltered(true);
    table->open();
    return std::make_unique<OwnedSlice>(std::move(table));
}

} // namespace LabelSliceSource

} // namespace shelvix
