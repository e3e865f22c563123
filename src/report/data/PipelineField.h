#pragma once

#include "report/data/DataFieldType.h"
#include "report/model/ReportElement.h"

#include <QString>

namespace shelvix::report {

// A field of the report's data pipeline: the name in the source and the alias that elements use.
struct PipelineField
{
    QString fieldName;
    QString fieldAlias;
    DataFieldType dataType = DataFieldType::Text;
    int fieldLength = 0;
    int displayWidth = 10;
    TextAlignment alignment = TextAlignment::Left;

    bool operator==(const PipelineField&) const = default;
};

} // namespace shelvix::report
