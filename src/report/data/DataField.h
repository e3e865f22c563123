#pragma once

#include "report/data/DataFieldType.h"

#include <QString>

namespace shelvix::report {

// One field of a data source, as the source declares it.
struct DataField
{
    QString name;
    DataFieldType type = DataFieldType::Text;
    int size = 0; // characters for text fields, 0 otherwise

    bool operator==(const DataField&) const = default;
};

} // namespace shelvix::report
