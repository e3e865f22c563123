#pragma once

#include "labels/shelf/ShelfFile.h"

#include <QString>
#include <functional>

namespace shelvix::labels {

class Clock;
class LabelTable;
class PosMasterData;

// The shelf-file import: replaces the whole label list (every store and label format) with the
// rows that Shelf.TXT asks for, one label row per label, each looked up by PLU code, then
// barcode, then ALU code, and priced by the offer in force today.
//
// Setting a row's scan code runs whatever validation handler the table's SCANCODE field has (the
// main window's item lookup, or the command-line tool's), exactly as for a typed code.
//
// The table's filter is switched off while the rows go in and its before-insert handler is
// detached; both are put back when the import ends, also when it stops on an error. The rows
// posted before an error stay; they reach the disk together when the import ends.
//
// The items are read from the POS database a few hundred lines at a time, ahead of their rows, so
// that a long file costs a handful of statements rather than several per row; every lookup of
// those lines, the validation's included, is answered from what was read.
class ShelfFileImport
{
public:
    enum class Outcome
    {
        Imported,
        FileNotFound
    };
    // Called after each line: lines handled so far, lines in the file.
    using Progress = std::function<void(qsizetype done, qsizetype total)>;

    ShelfFileImport(LabelTable& table, PosMasterData& data, const Clock& clock);

    // The description choice (0 Description, 1 Short Description, 2 Other Description; any
    // other value leaves NAME to the validation).
    void setDescriptionChoice(int choice) { m_descriptionChoice = choice; }
    void setProgress(Progress progress) { m_progress = std::move(progress); }

    // Imports the file at path into the open label table. When the file does not exist nothing
    // changes and FileNotFound is returned. Throws ConversionError for a number of labels that is
    // not a whole number (the import stops at that line), InOutError when the file cannot be
    // read (the table is left as it was), and the data layer's errors.
    Outcome run(const QString& path);

    // The rows the last run added.
    qsizetype rowsAdded() const { return m_rowsAdded; }

    // "File Not Found!", LF CR LF CR, then the path.
    static QString fileNotFoundMessage(const QString& path);

private:
    // The items of this many lines are read from the POS database together, ahead of their rows.
    static constexpr qsizetype PrefetchLines = 500;

    void prefetchItems(const QList<ShelfFile::Request>& requests, qsizetype from);
    void addRow(const ShelfFile::Request& request);
    void writePrice(const QString& linkId);
    bool inWindow(const char* from, const char* to) const;

    LabelTable& m_table;
    PosMasterData& m_data;
    const Clock& m_clock;
    int m_descriptionChoice = 0;
    Progress m_progress;
    qsizetype m_rowsAdded = 0;
};

} // namespace shelvix::labels
