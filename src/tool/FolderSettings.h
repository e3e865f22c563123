#pragma once

#include <QString>

namespace shelvix {

// The choices the main window would start with in a program folder: the default store, the label
// table's path, the code kind, the description choice and the label format (the number of the
// named format at the chosen position; 0 when none is chosen). Positions out of range read as -1.
struct FolderSettings
{
    QString store;
    QString labelTablePath;
    int codeKind = -1;
    int descriptionChoice = -1;
    int labelFormat = 0;

    // folder ends in '/'.
    static FolderSettings read(const QString& folder);
    // The folder of a command's DIR argument, ending in '/'.
    static QString folderOf(const QString& argument);
};

} // namespace shelvix
