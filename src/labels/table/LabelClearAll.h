#pragma once

namespace shelvix::labels {

class LabelTable;

// Clear All: drops a pending new or changed row, then deletes every visible row (the current
// store's and label format's), from the first on, without asking. Rows of other stores and
// formats stay. On a closed table it fails with the closed-dataset error; an error while deleting
// stops at that row, the rows before it staying deleted.
void clearAllLabels(LabelTable& table);

} // namespace shelvix::labels
