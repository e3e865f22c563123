#pragma once

#include "platform/paradox/ParadoxTable.h"
#include "platform/paradox/ParadoxValue.h"

#include <QString>
#include <optional>
#include <random>
#include <vector>

namespace shelvix::platform {

// A small table for the file tests: NAME (Alpha 20), VALUE (Number), NOTE (Alpha 30).
namespace ParadoxTestTable {

inline std::vector<ParadoxHeader::NewField> fields()
{
    return {{QStringLiteral("NAME"), ParadoxFieldType::Alpha, 20},
            {QStringLiteral("VALUE"), ParadoxFieldType::Number, 8},
            {QStringLiteral("NOTE"), ParadoxFieldType::Alpha, 30}};
}

inline QByteArray record(const ParadoxTable& table, const QString& name,
                         std::optional<double> value = std::nullopt, const QString& note = {})
{
    QByteArray bytes = table.emptyRecord();
    ParadoxValue::writeAlpha(table.fields()[0], bytes.data(), name, table.codec());
    ParadoxValue::writeNumber(bytes.data() + table.fields()[1].offset, value);
    ParadoxValue::writeAlpha(table.fields()[2], bytes.data(), note, table.codec());
    return bytes;
}

struct Row
{
    ParadoxRowLocation location;
    QByteArray bytes;
};

// Keeps the list's locations right after a change: a deleted row's block closes up behind it, and
// a rewritten block's rows now live in its copy.
inline void followChange(std::vector<Row>& list, const ParadoxChange& change, bool removed)
{
    for (Row& r : list) {
        if (r.location.block != change.at.block)
            continue;
        if (removed && r.location.slot > change.at.slot)
            --r.location.slot;
        if (change.block != 0)
            r.location.block = change.block;
    }
}

inline std::vector<Row> rows(ParadoxTable& table)
{
    std::vector<Row> list;
    table.scan([&](ParadoxRowLocation at, const char* r) {
        list.push_back({at, QByteArray(r, table.recordSize())});
    });
    return list;
}

inline QStringList names(ParadoxTable& table)
{
    QStringList list;
    table.scan([&](ParadoxRowLocation, const char* r) {
        list << table.codec().decode(QByteArrayView(r, table.fields()[0].size));
    });
    return list;
}

// One step of the churn that the kill test runs: mostly appends, sometimes a delete of a random
// row. The writer and the checker run the same steps from the same seed.
struct ChurnStep
{
    bool append = true;
    QString name;  // for an append
    int index = 0; // for a delete
};

inline ChurnStep churnStep(std::mt19937& random, int step, int rowCount)
{
    ChurnStep s;
    s.append = rowCount == 0 || random() % 100 < 60;
    s.name = QStringLiteral("row-%1").arg(step);
    s.index = rowCount > 0 ? int(random() % unsigned(rowCount)) : 0;
    return s;
}

inline void applyStep(QStringList& names, const ChurnStep& s)
{
    if (s.append)
        names << s.name;
    else
        names.removeAt(s.index);
}

} // namespace ParadoxTestTable

} // namespace shelvix::platform
