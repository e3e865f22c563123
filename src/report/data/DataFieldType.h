#pragma once

namespace shelvix::report {

// The kind of value a data field holds. Values reach the report as text either way.
enum class DataFieldType
{
    Text,
    Integer,
    Double,
    Date,
    DateTime,
    Boolean
};

} // namespace shelvix::report
