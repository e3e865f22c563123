#pragma once

#include "report/model/LabelSheet.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

namespace shelvix::report {

// The sheets of the label sheet catalogue and what was wrong with the lines left out.
struct LabelSheetCatalogue
{
    QList<LabelSheet> sheets;
    // "Label sheets FILE, line N: what is wrong", one a line that was skipped.
    QStringList problems;

    const LabelSheet* find(const QString& name) const;
};

// Reads the label sheet catalogue: a text file of one sheet a line (the format is described at
// the top of the shipped LabelSheets.txt). A bad line is skipped and reported, never fatal, so a
// hand-edited file cannot keep the designer from opening.
namespace LabelSheetReader {

// The catalogue shipped beside the programs, and the store's own sheets beside it (not part of
// the package, so an upgrade leaves it alone).
inline constexpr const char* FileName = "LabelSheets.txt";
inline constexpr const char* StoreFileName = "StoreLabelSheets.txt";

// The sheets of text (UTF-8); fileName only names the file in problems.
LabelSheetCatalogue parse(const QByteArray& text, const QString& fileName);
// The sheets of a file; a file that cannot be read is one problem.
LabelSheetCatalogue read(const QString& fileName);
// LabelSheets.txt of the program folder, then StoreLabelSheets.txt when there is one: a store's
// sheet replaces a shipped sheet of the same name and the others follow the shipped ones.
LabelSheetCatalogue readProgramFolder(const QString& folder);

} // namespace LabelSheetReader

} // namespace shelvix::report
