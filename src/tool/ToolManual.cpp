/*
 * Builds the manual page of shelvix-tool as a ManPage of sections appended in order: Description,
 * Commands, Options, Exit status, Files, Examples and See also. commandDetails holds a detail
 * paragraph per command name; toolManual walks toolCommands and joins each command's usage,
 * summary and details into an entry of the Commands section. Matched details are erased as they
 * are used, so whatever remains names no command, and a command without details or a detail
 * without a command throws std::logic_error. The package's program folder, read from ProgramInfo,
 * is put into several texts through %1.
 */
#include "tool/ToolManual.h"

#include "manual/ProgramInfo.h"
#include "tool/ToolCommands.h"

#include <map>
#include <stdexcept>

namespace shelvix {

using manual::ManPage;

namespace {

// What the manual page says about each command beyond its summary line.
std::map<QString, QString> commandDetails()
{
    // Only the init text takes the folder, through arg on its %1.
    const QString folder = manual::ProgramInfo::packageProgramFolder();
    return {
        {QStringLiteral("init"),
         QStringLiteral(
             "DIR defaults to the folder of shelvix-tool itself, the program folder (%1 when "
             "installed from the package). It writes Register.ini, Handix.ini (whose "
             "TEMPLATE_FILE_PATH is DIR/Labels), Shelvix.ini and Report.ini without values, "
             "Aliases.ini with mode 0600 and a placeholder password, the default templates in "
             "Reports/Misc and an empty label table Labels/Shelvix.DB. The program refuses to "
             "connect until PASSWORD in Aliases.ini is replaced, and says so naming the file. "
             "Files that exist are kept, so init may run again (for instance to set a group). "
             "With --group GROUP the folders and the files the program writes belong to GROUP "
             "and are writable by it: folders 2775 (files the program replaces keep the "
             "group), Handix.ini, Report.ini, the templates and the label table 0664, the other "
             "settings 0644, Aliases.ini 0640.")
             .arg(folder)},
        {QStringLiteral("demo"),
         QStringLiteral("DIR gets a copy of shelvix (the program folder is the folder of the "
                        "executable), Register.ini with store 0001, Handix.ini, Shelvix.ini with "
                        "three label formats, a label table with a few labels and a Shelf.TXT in "
                        "DIR/Labels, the default templates in DIR/Reports/Misc, and a generated "
                        "SQLite POS database pos.sqlite with 500 items named by Aliases.ini.")},
        {QStringLiteral("create-label-table"),
         QStringLiteral("The table has the label list's fields and no rows; an existing FILE is "
                        "an error.")},
        {QStringLiteral("make-posdb"),
         QStringLiteral("For tests and benchmarks. --sqlite writes a new SQLite file (--replace "
                        "overwrites one); --postgres and --mysql take a CONNINFO of key=value "
                        "pairs such as \"host=127.0.0.1 port=5432 dbname=pos user=KZTDBA "
                        "password=...\", and the database must exist and be empty.")},
        {QStringLiteral("import"),
         QStringLiteral("Replaces the whole label list with the requests of Shelf.TXT in the "
                        "template folder, looking each item up in the POS database as the "
                        "program would start (the folder's code kind, description and label "
                        "format). Each code not found is printed as a line; a progress bar shows "
                        "on a terminal. An import that stops on an error (no Shelf.TXT, a bad "
                        "count, a database error) ends with exit status 1.")},
        {QStringLiteral("render"),
         QStringLiteral("Renders the label slice of the program folder DIR without a display: "
                        "the store of Register.ini (--store), the label format of Handix.ini "
                        "(--format) and that format's default template in Reports/Misc "
                        "(--template). FILE's extension names the format: .pdf, .png .jpg .bmp "
                        ".tif and .svg (a file per page), .html .xhtml, .rtf, .wk1 .wq1, .xlsx "
                        "(the page grid: each text in the cell where it stands on the page), "
                        ".txt .prn, .zpl (a thermal label printer's own language: one printer "
                        "label a label, copies as the printer's quantity; --dpi 203, 300 or 600 "
                        "is its resolution, --port QUEUE or --port socket://HOST:9100 also sends "
                        "the labels to a raw printer queue or a network printer). --device NAME "
                        "chooses another device that writes the same "
                        "extension: xlsx-rows writes the Excel workbook as a heading row and one "
                        "label a row (xlsx-grid is the page grid). "
                        "--start-at N begins at label slot N of the first page (the slots before "
                        "it stay empty, for a sheet already partly used); --copies-each K prints "
                        "each label K times one after the other; --outline frames every label "
                        "slot with a thin line, for a test print against a sheet. "
                        "--printer QUEUE prints the job on that print queue (instead of --out, "
                        "or besides it), moved and scaled by the printer's calibration; "
                        "--offset X,Y (millimetres to the right and down, each from -10 to 10) "
                        "and --scale SX,SY (percent across and down, each from 95 to 105) set "
                        "that calibration first and keep it for the printer in "
                        "~/.config/Shelvix/printers.ini, where the print dialog's Adjust finds "
                        "it too; the numbers take a point for the decimals. Files never take a "
                        "calibration. --calibration renders the template's calibration page "
                        "instead of the labels: rulers along the top and left edges and a cross "
                        "at the centre of the first, middle and last label with its position, "
                        "to measure a printer by.")},
        {QStringLiteral("changes"),
         QStringLiteral(
             "Finds in the POS database the active items (M_ACTIVE \"T\") of one price level "
             "(--level; default the lowest code, as shelvix starts) whose labels are out of date: "
             "normal or offer prices saved since a day (--since) or since the last run that "
             "wrote its labels (--since-last; the moment is kept in DIR/Changes.ini and moved on "
             "only once the labels are on the disk) with a value other than the old one; offers "
             "whose first day is today or one of the N-1 days after (--offers-starting N); "
             "offers whose last day was one of the N days before today (--offers-ended N). "
             "Offers are read as import reads them. With none of these options, all three: "
             "--since-last, offers starting today, offers ended yesterday. Each item gets one "
             "label, filled as a scan of its PLU code at that level and priced by the offer in "
             "force on the day the labels are for (--for-date, default today), otherwise the "
             "normal price. The labels are added in one batch to the label table's slice of "
             "the folder's store and label format (--store, --format; --alias names another "
             "database alias); --shelf-file FILE writes them as the lines of a Shelf.TXT for "
             "import instead; --list prints code, name, old price, new price and reason (a "
             "table, or CSV with --csv) and writes nothing. A run that fails leaves the label "
             "table, the file and the moment of --since-last as they were.")},
    };
}

// Turns a summary line into a sentence: the first character is upper-cased and a period appended,
// so "generate a POS database with N items" becomes "Generate a POS database with N items.". An
// empty summary gives ".".
QString sentence(const QString& summary)
{
    QString text = summary;
    if (!text.isEmpty())
        text[0] = text[0].toUpper();
    return text + QLatin1Char('.');
}

} // namespace

ManPage toolManual()
{
    // A local copy, so entries can be erased as commands claim them and the leftovers checked
    // after the loop.
    std::map<QString, QString> details = commandDetails();
    const QString folder = manual::ProgramInfo::packageProgramFolder();

    ManPage page;
    page.name = QStringLiteral("shelvix-tool");
    page.summary = QStringLiteral("set up, import and render shelf labels for Shelvix");
    // Two synopsis lines: a command with its arguments, or one of the informational options.
    page.synopsis = {QStringLiteral("COMMAND [ARGUMENTS]"), QStringLiteral("--help | --version")};

    // Each section is given as a title, its paragraphs, its entries and a flag; the Description
    // has one paragraph, no entries and the flag false.
    page.sections.append(
        {QStringLiteral("Description"),
         {QStringLiteral("shelvix-tool is the command-line companion of shelvix(1): it lays out "
                         "program folders, creates label tables, imports shelf files and renders "
                         "labels without a display. A program folder is the folder that holds "
                         "shelvix and its settings files; the package installs both programs in "
                         "%1, with /usr/bin/shelvix and /usr/bin/shelvix-tool linking to them.")
              .arg(folder)},
         {},
         false});

    // Starts with no paragraphs and no entries; the loop below adds one entry per command.
    ManPage::Section commands{QStringLiteral("Commands"), {}, {}, true};
    for (const ToolCommand& command : toolCommands()) {
        // Looked up by exact name, so the details map's keys must spell each table name the same
        // way.
        const auto found = details.find(command.name);
        if (found == details.end())
            throw std::logic_error("the manual has no details of command " +
                                   command.name.toStdString());
        // The entry's term is the name and usage, e.g. "demo DIR"; its text is the summary as a
        // sentence followed by the details; the bare summary is kept as its third field.
        commands.entries.append({command.name + QLatin1Char(' ') + command.usage,
                                 sentence(command.summary) + QLatin1Char(' ') + found->second,
                                 command.summary});
        // Erasing the matched entry leaves in the map only details that no command has claimed.
        details.erase(found);
    }
    // A leftover detail names a command absent from the table; the error names the first such key
    // in the map's sorted order.
    if (!details.empty())
        throw std::logic_error("the manual describes an unknown command " +
                               details.begin()->first.toStdString());
    page.sections.append(commands);

    // Lists only --help and --version, although answerToolOption also answers --man and
    // --bash-completion.
    page.sections.append(
        {QStringLiteral("Options"),
         {},
         {{QStringLiteral("--help"), QStringLiteral("Print the commands and end."), {}},
          {QStringLiteral("--version"), QStringLiteral("Print the version and end."), {}}},
         true});

    // These statuses match runTool: 0 from a handler that succeeds, 1 for a caught exception, 2
    // for an empty line, an unknown command or a handler's usage message.
    page.sections.append(
        {QStringLiteral("Exit status"),
         {},
         {{QStringLiteral("0"), QStringLiteral("The command did its work."), {}},
          {QStringLiteral("1"),
           QStringLiteral("The command failed; standard error says why, after the command's "
                          "name."),
           {}},
          {QStringLiteral("2"),
           QStringLiteral("The command line is wrong: an unknown command, a missing or "
                          "unexpected argument; the usage is printed."),
           {}}},
         true});

    // The first entry's term is the package program folder itself.
    page.sections.append(
        {QStringLiteral("Files"),
         {QStringLiteral("The settings files of a program folder are described in shelvix(1).")},
         {{folder,
           QStringLiteral("The package's program folder: shelvix, shelvix-tool and, "
                          "once init has run, the settings."),
           {}},
          {QStringLiteral("/usr/share/bash-completion/completions/shelvix-tool"),
           QStringLiteral("Completion of commands, options, folders and files in bash."),
           {}}},
         false});

    // The init, import, changes and render examples take the package program folder through arg.
    page.sections.append(
        {QStringLiteral("Examples"),
         {},
         {{QStringLiteral("groupadd shelvix && usermod -a -G shelvix alice"),
           QStringLiteral("Make a group for the operators (here the account alice)."),
           {}},
          {QStringLiteral("shelvix-tool init --group shelvix"),
           QStringLiteral("Lay out the settings of the installed program folder %1, writable by "
                          "that group; then edit Aliases.ini, Register.ini and Shelvix.ini.")
               .arg(folder),
           {}},
          {QStringLiteral("shelvix-tool demo ~/shelvix-demo"),
           QStringLiteral("A demo program folder; start it with ~/shelvix-demo/shelvix."),
           {}},
          {QStringLiteral("shelvix-tool import %1").arg(folder),
           QStringLiteral("Import the shelf file of the installed program folder."),
           {}},
          {QStringLiteral("shelvix-tool changes %1 --since-last").arg(folder),
           QStringLiteral("Add labels for every price changed since the last run (what the "
                          "nightly shelvix-changes@ timer runs)."),
           {}},
          {QStringLiteral("shelvix-tool render %1 --out labels.pdf --format 2").arg(folder),
           QStringLiteral("Render the labels of format 2 of the default store to a PDF file."),
           {}}},
         false});

    // The last section: a single paragraph and no entries.
    page.sections.append({QStringLiteral("See also"), {QStringLiteral("shelvix(1)")}, {}, false});
    return page;
}

} // namespace shelvix
