// The label table file as another program may have left it: open, read every field of every
// row, then on the same file append one row and delete one; a fresh open must show exactly that.
#include "FuzzSupport.h"
#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxTable.h"
#include "platform/paradox/ParadoxValue.h"

#include <cstdint>
#include <vector>

using namespace shelvix;

namespace {

struct Located
{
    platform::ParadoxRowLocation at;
    QByteArray bytes;
};

std::vector<Located> readAll(platform::ParadoxTable& table)
{
    std::vector<Located> rows;
    table.scan([&](platform::ParadoxRowLocation at, const char* record) {
        const QByteArrayView bytes(record, table.recordSize());
        for (const platform::ParadoxField& field : table.fields())
            (void)platform::ParadoxValue::read(field, bytes, table.codec());
        rows.push_back({at, bytes.toByteArray()});
    });
    return rows;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QString path = fuzz::FuzzSupport::scratchPath("table.DB");
    fuzz::FuzzSupport::writeFile(path,
                                 QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)));
    std::vector<QByteArray> expected;
    try {
        platform::ParadoxTable table(path);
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
    } catch (const platform::AppError&) {
        return 0; // a file that is no sound table is refused, never written
    }
    try {
        platform::ParadoxTable fresh(path);
        std::vector<QByteArray> got;
        for (const Located& row : readAll(fresh))
            got.push_back(row.bytes);
        fuzz::FuzzSupport::require(got == expected,
                                   "a fresh open shows the appended and deleted row");
    } catch (const platform::AppError&) {
        fuzz::FuzzSupport::broken("the table written to opens again");
    }
    return 0;
}
