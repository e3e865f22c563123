/*
 * Cancels any pending insert or edit first, then deletes rows from the first one until the table
 * reaches its end.
 */
#include "LabelClearAll.h"

#include "LabelTable.h"

void clearAllLabels(LabelTable& table)
{
    if (table.state() == LabelTable::State::Insert || table.state() == LabelTable::State::Edit)
        table.cancel();
    table.first();
    while (!table.eof())
        table.remove();
}
