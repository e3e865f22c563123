// The label table file as another program may have left it: open, read every field of every
// row, then on the same file append one row and delete one; a fresh open must show exactly that.
#include "AppError.h"
#include "FuzzSupport.h"
#include "ParadoxTable.h"
#include "ParadoxValue.h"

#include <cstdint>
#include <vector>

namespace {

struct Located
{
    ParadoxRowLocation at;
    QByteArray bytes;
};

std::vector<Located> readAll(ParadoxTable& table)
{
    std::vector<Located> rows;
    table.scan([&](ParadoxRowLocation at, const char* record) {
        const QByteArrayView bytes(record, table.recordSize());
        for (const ParadoxField& field : table.fields())
            (void)ParadoxValue::read(field, bytes, table.codec());
        rows.push_back({at, bytes.toByteArray()});
    });
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = FuzzSupport::scratchPath("table.DB");
    FuzzSupport::writeFile(path, QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::vector<QByteArray> expected;
    try {
        ParadoxTable table(path);
        const std::vector<Located> rows = readAll(table);
        if (!table.writable())
            return 0;
        QByteArray added = table.emptyRecord();
        added[0] = 'Z';
        table.append(added);
        for (const Located& row : rows)
            expected.push_back(row.bytes);
        if (!rows.empty()) {
            table.remove(rows.front().at, rows.front().bytes);
            expected.erase(expected.begin());
        }
        expected.push_back(added);
    } catch (const AppError&) {
        return 0; // a file that is no sound table is refused, never written
    }
    try {
        ParadoxTable fresh(path);
        std::vector<QByteArray> got;
        for (const Located& row : readAll(fresh))
            got.push_back(row.bytes);
        FuzzSupport::require(got == expected, "a fresh open shows the appended and deleted row");
    } catch (const AppError&) {
        FuzzSupport::broken("the table written to opens again");
    }
    return 0;
}
