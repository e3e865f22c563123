/*
 * Implements the "changes" command of shelvix-tool. It turns price changes read from the POS
 * database into shelf labels: rows added to the label table, a Shelf.TXT request file, or a list
 * on standard output. parse turns the arguments into Options and rejects combinations that exclude
 * each other. run reads the folder settings, works out the selection window, opens the label table
 * before the database, and lets PriceChanges deliver the changes page by page. In table mode, each
 * change is filled through ItemLookup on a row that is then cancelled. The captured values are
 * appended together once every page is read, and only after that does the run stamp move forward.
 */
#include "tool/ChangesCommand.h"

#include "labels/pos/Clock.h"
#include "labels/pos/ItemLookup.h"
#include "labels/pos/PosMasterData.h"
#include "labels/pos/PriceChanges.h"
#include "labels/table/LabelFilter.h"
#include "labels/table/LabelTable.h"
#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "platform/ini/WritableCheck.h"
#include "tool/FolderSettings.h"
#include "tool/ToolOptions.h"

#include <QFileInfo>
#include <QSaveFile>
#include <QTextStream>
#include <memory>
#include <vector>

namespace shelvix::ChangesCommand {

namespace {

using labels::PriceChanges;

// Whole seconds only; run cuts the milliseconds off its moment, so a stamp that is written and
// read back gives the same time.
const QString StampFormat = QStringLiteral("yyyy-MM-dd HH:mm:ss");

// Every usage error carries the full usage text on a second line, so runCommand prints both.
platform::AppError usageError(const QString& what)
{
    return platform::AppError(what + QLatin1Char('\n') + usage());
}

// Only the exact form yyyy-MM-dd is taken; "2024-2-5" or a date that does not exist is rejected
// with the option's name in the message.
QDate parseDay(const QString& option, const QString& text)
{
    const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
    if (!day.isValid())
        throw usageError(
            QStringLiteral("%1 takes a date YYYY-MM-DD, not \"%2\"").arg(option, text));
    return day;
}

// Rejects non-numbers and values outside 1 to 3660, so "0" or "-3" is refused rather than silently
// meaning no offers.
int parseDays(const QString& option, const QString& text)
{
    bool ok = false;
    const int days = text.toInt(&ok);
    if (!ok || days < 1 || days > 3660)
        throw usageError(QStringLiteral("%1 takes a number of days from 1 to 3660, not \"%2\"")
                             .arg(option, text));
    return days;
}

// A field is quoted only when it holds a comma, a quote or a line break, and inner quotes are
// doubled. For example, Tea, green becomes "Tea, green", and 12" pizza becomes "12"" pizza".
QString csvField(QString text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r')))
        return text;
    text.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return QLatin1Char('"') + text + QLatin1Char('"');
}

void printList(const QList<PriceChanges::Change>& changes, bool csv, QTextStream& out)
{
    if (csv) {
        out << "code,name,old_price,new_price,reason\n";
        for (const PriceChanges::Change& change : changes)
            out << csvField(change.pluCode) << ',' << csvField(change.name) << ','
                << csvField(change.oldPrice) << ',' << csvField(change.newPrice) << ','
                << csvField(change.reasonText) << '\n';
        return;
    }
    // Each column is at least as wide as its heading ("Code", "Name", "Old") and grows to its
    // longest value. For example, a code of 7 characters and names of up to 4 give widths 7 and 4.
    qsizetype code = 4;
    qsizetype name = 4;
    qsizetype old = 3;
    for (const PriceChanges::Change& change : changes) {
        code = std::max(code, change.pluCode.size());
        name = std::max(name, change.name.size());
        old = std::max(old, change.oldPrice.size());
    }
    // New is padded to 9 but never cut, so a longer new price only pushes Reason to the right.
    const auto line = [&](const QString& c, const QString& n, const QString& o,
                          const QString& arrow, const QString& p, const QString& r) {
        out << c.leftJustified(code) << "  " << n.leftJustified(name) << "  "
            << o.rightJustified(old) << ' ' << arrow << ' ' << p.leftJustified(9) << "  " << r
            << '\n';
    };
    // The heading row uses a space where the rows show the arrow, so that both line up.
    line(QStringLiteral("Code"), QStringLiteral("Name"), QStringLiteral("Old"), QStringLiteral(" "),
         QStringLiteral("New"), QStringLiteral("Reason"));
    for (const PriceChanges::Change& change : changes)
        line(change.pluCode, change.name, change.oldPrice, QStringLiteral("→"), change.newPrice,
             change.reasonText);
    // Ends with a count, "1 label" or "N labels".
    out << changes.size() << (changes.size() == 1 ? " label\n" : " labels\n");
}

// A request line of Shelf.TXT: store (6), label format (6), item code (20), labels (6).
QByteArray shelfLine(const QString& store, int format, const QString& code)
{
    // The truncate flags cut each field to its width, so every line is 38 characters before CR LF.
    // Store "12", format 3 and code "4001" give "12" and "3" each padded to 6, "4001" padded to
    // 20, and a label count of 1 right-aligned in 6.
    const QString line = store.leftJustified(6, QLatin1Char(' '), true) +
                         QString::number(format).leftJustified(6, QLatin1Char(' '), true) +
                         code.leftJustified(20, QLatin1Char(' '), true) +
                         QStringLiteral("1").rightJustified(6) + QStringLiteral("\r\n");
    return line.toLatin1();
}

void writeShelfFile(const QString& path, const QString& store, int format,
                    const QList<PriceChanges::Change>& changes)
{
    // QSaveFile writes aside and replaces the file only on commit, so a failed write leaves any
    // earlier file as it was. An empty list still commits and leaves an empty file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(path);
    for (const PriceChanges::Change& change : changes)
        file.write(shelfLine(store, format, change.pluCode));
    if (!file.commit())
        throw platform::WriteError::unableToWrite(path);
}

using RowWrites = std::vector<std::pair<labels::LabelField*, QVariant>>;

// The stored fields of the row the table is adding.
RowWrites capture(labels::LabelTable& table)
{
    // Calculated fields and fields never set are left out, so that appendRows later writes only
    // what the lookup stored. The field pointers belong to the table and must be used on that same
    // table.
    RowWrites writes;
    for (const auto& field : table.fields()) {
        if (field->calculated())
            continue;
        const QVariant value = table.fieldValue(field->index());
        if (value.isValid())
            writes.emplace_back(field.get(), value);
    }
    return writes;
}

} // namespace

QString usage()
{
    return QStringLiteral(
        "usage: shelvix-tool changes DIR [--since YYYY-MM-DD | --since-last] "
        "[--offers-starting N] [--offers-ended N] [--for-date YYYY-MM-DD] [--alias NAME] "
        "[--store CODE] [--format N] [--level CODE] [--list [--csv] | --shelf-file FILE]");
}

// Each recognised option takes its value through reader.value(); any other argument goes to
// reader.positional as the program folder. --since means midnight at the start of the given day.
// The checks after the loop reject a missing folder and the pairs of options that exclude each
// other.
Options parse(const QStringList& arguments)
{
    Options options;
    OptionReader reader(arguments, usage());
    while (reader.next()) {
        const QString& argument = reader.argument();
        if (reader.is("--since"))
            options.since = QDateTime(parseDay(argument, reader.value()), QTime(0, 0));
        else if (reader.is("--since-last"))
            options.sinceLast = true;
        else if (reader.is("--offers-starting"))
            options.offersStarting = parseDays(argument, reader.value());
        else if (reader.is("--offers-ended"))
            options.offersEnded = parseDays(argument, reader.value());
        else if (reader.is("--for-date"))
            options.forDate = parseDay(argument, reader.value());
        else if (reader.is("--alias"))
            options.alias = reader.value();
        else if (reader.is("--store"))
            options.store = reader.value();
        else if (reader.is("--format")) {
            const QString text = reader.value();
            bool ok = false;
            options.labelFormat = text.toInt(&ok);
            if (!ok || options.labelFormat < 1 || options.labelFormat > 99)
                throw usageError(
                    QStringLiteral("--format takes a label format number from 1 to 99, not \"%1\"")
                        .arg(text));
        } else if (reader.is("--level"))
            options.priceLevel = reader.value();
        else if (reader.is("--list"))
            options.list = true;
        else if (reader.is("--csv"))
            options.csv = true;
        else if (reader.is("--shelf-file"))
            options.shelfFile = reader.value();
        else
            reader.positional(options.programFolder);
    }
    if (options.programFolder.isEmpty())
        throw usageError(QStringLiteral("no program folder given"));
    if (options.since.isValid() && options.sinceLast)
        throw usageError(QStringLiteral("--since and --since-last exclude each other"));
    if (options.csv && !options.list)
        throw usageError(QStringLiteral("--csv goes with --list"));
    if (options.list && !options.shelfFile.isEmpty())
        throw usageError(QStringLiteral("--list writes nothing; leave out --shelf-file"));
    return options;
}

int run(const Options& options, QTextStream& out, QTextStream& err,
        const std::function<void()>& afterPage)
{
    // The folder is checked as a directory before its settings are read; the error names the
    // folder as it was given.
    const QString folder = FolderSettings::folderOf(options.programFolder);
    if (!QFileInfo(folder).isDir())
        throw platform::FileNotFoundError::fileNotFound(options.programFolder);
    const FolderSettings settings = FolderSettings::read(folder);
    // A null store means --store was not given, which keeps it apart from an empty store that was
    // given on purpose.
    const QString store = options.store.isNull() ? settings.store : options.store;
    const int format = options.labelFormat > 0 ? options.labelFormat : settings.labelFormat;
    // Neither --list nor --shelf-file: the rows go to the label table. Only --list may run without
    // a label format.
    const bool toTable = !options.list && options.shelfFile.isEmpty();
    if (format < 1 && !options.list)
        throw platform::AppError(
            QStringLiteral("No label format is chosen in %1Handix.ini; give --format").arg(folder));

    // The run's moment: what --since-last starts from next time.
    QDateTime now = options.now.isValid() ? options.now : QDateTime::currentDateTime();
    now.setTime(QTime(now.time().hour(), now.time().minute(), now.time().second()));
    PriceChanges::Selection selection;
    // today and forDate fall back to the run's own date when they are not set in the options.
    selection.today = options.today.isValid() ? options.today : now.date();
    selection.forDate = options.forDate.isValid() ? options.forDate : selection.today;
    const bool anySelected = options.since.isValid() || options.sinceLast ||
                             options.offersStarting > 0 || options.offersEnded > 0;
    // Nothing chosen: everything since the last run, offers starting today and ended yesterday.
    const bool sinceLast = options.sinceLast || !anySelected;
    // For example, --offers-ended 7 alone sets anySelected, so since-last is off, offers starting
    // is 0 and offers ended is 7. Since stays invalid, so the stamp is not written at the end.
    selection.offersStarting = anySelected ? std::max(0, options.offersStarting) : 1;
    selection.offersEnded = anySelected ? std::max(0, options.offersEnded) : 1;
    platform::IniFile stamps(folder + QLatin1String(StampFile));
    // A missing or malformed stamp stops the run with a hint to give --since once.
    if (sinceLast) {
        const QString last =
            stamps.readString(QLatin1String(StampSection), QLatin1String(StampKey), QString());
        selection.since = QDateTime::fromString(last, StampFormat);
        if (!selection.since.isValid())
            throw platform::AppError(
                QStringLiteral("No earlier run is recorded in %1 (%2 in [%3]); run once with "
                               "--since YYYY-MM-DD")
                    .arg(stamps.fileName(), QLatin1String(StampKey), QLatin1String(StampSection)));
    } else {
        selection.since = options.since;
    }

    // The label table first, so that a table that takes no rows stops the run before the
    // database is asked anything.
    std::unique_ptr<labels::LabelTable> table;
    if (toTable) {
        if (!QFileInfo(settings.labelTablePath).isFile())
            throw platform::FileNotFoundError::fileNotFound(settings.labelTablePath);
        table = std::make_unique<labels::LabelTable>();
        // The database name is the folder part of the path, including its last slash:
        // "/data/labels/LABEL.DB" gives "/data/labels/".
        table->setDatabaseName(
            settings.labelTablePath.left(settings.labelTablePath.lastIndexOf('/') + 1));
        table->setFilter(labels::labelFilter(store, format));
        table->setFiltered(true);
        table->open();
        // A table without write permission bits is read-only for every account, root included.
        if (!table->canModify() || platform::isMarkedReadOnly(table->filePath()))
            throw platform::WriteError::unableToWrite(table->filePath());
    }
    // The stamp file is checked before any database work. --list skips the check because it
    // returns before the stamp is written.
    if (!options.list && platform::isMarkedReadOnly(stamps.fileName()))
        throw platform::WriteError::unableToWrite(stamps.fileName());

    labels::PosMasterData data(folder);
    if (!options.alias.isEmpty())
        data.Database1.setAliasName(options.alias);
    data.open();
    // Without --level, the price level is the M_CODE of the price-level table's row that is
    // current after open.
    selection.priceLevel = options.priceLevel.isNull()
                               ? data.tblPriceLevel.fieldAsText(QStringLiteral("M_CODE"))
                               : options.priceLevel;

    labels::Clock clock;
    // The lookup's clock is set to forDate, so prices and offers are looked up as of that day.
    clock.setToday(selection.forDate);
    labels::ItemLookup lookup(data, clock);
    labels::ItemLookup::Choices choices;
    choices.codeKind = labels::ItemLookup::PluCode;
    choices.store = store;
    choices.labelFormat = format;
    choices.priceLevel = selection.priceLevel;

    QList<PriceChanges::Change> found;
    std::vector<RowWrites> rows;
    PriceChanges changes(data.Database1);
    changes.setPageSize(options.pageSize);
    // find calls back once per page. In list and shelf-file modes, the page is kept as it is.
    changes.find(selection, [&](const QList<PriceChanges::Change>& page) {
        if (!table) {
            found.append(page);
        } else {
            // The scan by PLU code answers from the page read ahead.
            QStringList codes;
            QStringList linkIds;
            for (const PriceChanges::Change& change : page) {
                codes << change.pluCode;
                linkIds << change.linkId;
            }
            // Reads the PLU rows and price rows for the whole page at once, so each lookup below
            // answers from memory; forgetPrefetched drops them before the next page.
            data.tblPLU.prefetch(QStringLiteral("M_PLUCODE"), codes);
            data.tblPLUPrice.prefetch(QStringLiteral("M_PLULINKID"), linkIds);
            for (const PriceChanges::Change& change : page) {
                table->append();
                labels::LabelField& scanCode = table->fieldByName(QStringLiteral("SCANCODE"));
                scanCode.setAsString(change.pluCode);
                choices.priceType = change.priceType;
                const labels::ItemLookup::Result result =
                    lookup.fill(*table, scanCode.asString(), choices);
                // A PLU code shared with another item finds that item first: no label is better
                // than a wrong one.
                if (!result.found ||
                    data.tblPLU.fieldAsText(QStringLiteral("M_PLULINKID")) != change.linkId) {
                    // Discards the row that was appended for this change, so the table holds no
                    // pending row.
                    table->cancel();
                    err << "changes: item " << change.linkId << ": its PLU code \""
                        << change.pluCode << "\" finds another item first; no label\n";
                    continue;
                }
                // The values are captured before cancel discards them. No row is posted during
                // find, so an error on a later page leaves the label table and the stamp
                // untouched.
                rows.push_back(capture(*table));
                table->cancel();
                found.append(change);
            }
            data.forgetPrefetched();
        }
        if (afterPage)
            afterPage();
    });

    // The list writes nothing and returns before the stamp, so a --list run never moves
    // --since-last.
    if (options.list) {
        printList(found, options.csv, out);
        return int(found.size());
    }
    if (table) {
        // With no rows, nothing is appended, yet "Added 0 labels" is still printed and the stamp
        // still moves.
        if (!rows.empty())
            table->appendRows(rows);
        out << "Added " << rows.size() << (rows.size() == 1 ? " label" : " labels") << " for store "
            << store << ", label format " << format << " to " << table->filePath() << '\n';
        table->close();
    } else {
        writeShelfFile(options.shelfFile, store, format, found);
        out << "Wrote " << found.size() << (found.size() == 1 ? " line" : " lines") << " to "
            << options.shelfFile << '\n';
    }
    // The rows are on the disk: the next --since-last starts from this run.
    if (selection.since.isValid())
        stamps.writeString(QLatin1String(StampSection), QLatin1String(StampKey),
                           now.toString(StampFormat));
    return int(found.size());
}

// Usage errors print the message and end with code 2. Errors thrown by run are not caught here,
// and the count that run returns does not change the exit code of 0.
int runCommand(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    Options options;
    try {
        options = parse(arguments);
    } catch (const platform::AppError& error) {
        err << "shelvix-tool changes: " << error.message() << '\n';
        return 2;
    }
    run(options, out, err);
    return 0;
}

} // namespace shelvix::ChangesCommand
