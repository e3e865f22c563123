#include "labels/table/LabelClearAll.h"

#include "labels/table/LabelTable.h"

namespace shelvix::labels {

void clearAllLabels(LabelTable& table)
{
    if (table.state() == LabelTable::State::Insert || table.state() == LabelTable::State::Edit)
        table.cancel();
    table.first();
    // The deletes reach the disk together when the loop ends (each one leaves the file whole).
    table.beginSyncGroup();
    try {
        while (!table.eof())
            table.remove();
    } catch (...) {
        try {
            table.endSyncGroup();
        } catch (...) {
        }
        throw;
    }
    table.endSyncGroup();
}

} // namespace shelvix::labels
