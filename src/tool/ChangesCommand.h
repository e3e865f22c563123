#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <functional>

class QTextStream;

namespace shelvix {

// shelvix-tool changes DIR: the labels a store must print again after price changes, found in
// the POS database of the program folder DIR (see PriceChanges), written as one batch to the
// label table's slice of the folder's store and label format, or as the lines of a shelf file, or
// only listed.
//
// With --since-last, the moment the last run began is kept in DIR/Changes.ini and moved on only
// once the run's rows are on the disk; a run that fails leaves the table, the shelf file and that
// moment as they were.
namespace ChangesCommand {

// Where --since-last keeps the moment of the last run.
inline constexpr const char* StampFile = "Changes.ini";
inline constexpr const char* StampSection = "CHANGES";
inline constexpr const char* StampKey = "LAST_RUN";

struct Options
{
    QString programFolder;
    QString alias; // empty: the program's own alias
    QString store; // null: the folder's default store
    int labelFormat = 0;
    QString priceLevel; // null: the lowest price level code, as the program starts with
    QDateTime since;    // invalid: not given
    bool sinceLast = false;
    int offersStarting = -1; // -1: not given
    int offersEnded = -1;
    QDate forDate; // invalid: today
    bool list = false;
    bool csv = false;
    QString shelfFile;
    // Not on the command line: the run's date and moment (tests), and the page size.
    QDate today;
    QDateTime now;
    int pageSize = 500;
};

QString usage();
// Reads the arguments; throws AppError with the usage on bad ones.
Options parse(const QStringList& arguments);

// Runs the command; afterPage is called after each page of changes has been read (tests stop the
// database there). Returns the labels written or listed; throws AppError on failure.
int run(const Options& options, QTextStream& out, QTextStream& err,
        const std::function<void()>& afterPage = {});

// The command as shelvix-tool runs it: exit code 0, 1 on failure, 2 on bad arguments.
int runCommand(const QStringList& arguments);

} // namespace ChangesCommand

} // namespace shelvix
