#pragma once

#include "FieldType.h"

#include <QString>

// One field of a data source, as the source declares it.
struct DataField
{
    QString name;
    FieldType type = FieldType::Text;
    int size = 0; // characters for text fields, 0 otherwise

    bool operator==(const DataField&) const = default;
};
