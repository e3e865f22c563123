#pragma once

#include <QString>
#include <QStringList>

namespace shelvix {

// Lays out the settings of a new program folder for a store: settings files without values, an
// alias file with the placeholder password, the default templates and an empty label table
// (shelvix-tool init). Files that exist are kept, so it may run again.
namespace InitFolder {

struct Options
{
    // The group of the operators: the folders and the files the program writes become theirs
    // and writable by them. Empty: ownership stays as created, the caller's.
    QString group;
};

struct Result
{
    QStringList created; // paths relative to the folder, in the order they were laid out
    QStringList kept;
};

// Throws AppError (WriteError, or AppError naming an unknown group or a refused chown).
Result create(const QString& folder, const Options& options);

} // namespace InitFolder

} // namespace shelvix
