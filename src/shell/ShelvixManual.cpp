/*
 * Builds the program's manual page as data: a name, a summary, the synopsis forms and an ordered
 * list of sections. The sections are Description, Options, Exit status, Files, Environment,
 * Examples and See also. Each section holds a title, paragraphs, term and description pairs, and a
 * flag. The flag is true for the first three sections and false for the rest. Paths inside the
 * program folder are built from the package's program folder, so the page names the installed
 * location.
 */
#include "shell/ShelvixManual.h"

#include "manual/ProgramInfo.h"

namespace shelvix {

using manual::ManPage;

ManPage shelvixManual()
{
    // Read once and used in the Description paragraph and as the prefix of each program-folder
    // path in Files.
    const QString folder = manual::ProgramInfo::packageProgramFolder();
    ManPage page;
    page.name = QStringLiteral("shelvix");
    page.summary =
        QStringLiteral("re-print shelf labels with prices from the point-of-sale database");
    // Two synopsis forms: an empty one, and the two options that answerShelvixOption prints. The
    // hidden --man is named in neither.
    page.synopsis = {QString(), QStringLiteral("--help | --version")};

    // Title, paragraphs, terms and flag, in that order. The paragraphs are set afterwards so the
    // folder can be put into the second one.
    ManPage::Section description{QStringLiteral("Description"), {}, {}, true};
    // The %1 in the second paragraph becomes the program folder.
    description.paragraphs = {
        QStringLiteral("Shelvix re-prints shelf labels for the back office of a point-of-sale "
                       "system. The operator picks a label format, scans or types item codes, "
                       "watches the label list fill with prices and details from the store's POS "
                       "database, and previews, prints or exports the labels through report "
                       "templates."),
        QStringLiteral("It reads no other command line: everything comes from the settings files "
                       "in its program folder, the folder that holds the executable (%1 when "
                       "installed from the package; /usr/bin/shelvix is a link to it). "
                       "\"shelvix-tool init\" lays out the settings of a new program folder.")
            .arg(folder),
    };
    page.sections.append(description);

    // Only --help and --version are listed; --man stays out, as in the synopsis.
    page.sections.append(
        {QStringLiteral("Options"),
         {},
         {{QStringLiteral("--help"), QStringLiteral("Print this help and end.")},
          {QStringLiteral("--version"), QStringLiteral("Print the version and end.")}},
         true});

    // Has to match runShelvix, which returns 0 after the event loop ends and 1 when creating the
    // main window throws.
    page.sections.append(
        {QStringLiteral("Exit status"),
         {},
         {{QStringLiteral("0"), QStringLiteral("The main window was closed (by its Close button, "
                                               "or by SIGTERM, SIGINT or SIGHUP, which close it "
                                               "the same way), or another copy already runs for "
                                               "this user: one copy runs per user, and a second "
                                               "one ends at once and shows nothing.")},
          {QStringLiteral("1"),
           QStringLiteral("The main window could not be loaded: a missing or unreadable settings "
                          "file, an alias file whose password is not set yet, a POS database that "
                          "cannot be reached or lacks a table or field. The \"Application Error\" "
                          "box names the cause; without a screen (QT_QPA_PLATFORM=offscreen) it "
                          "is written to standard error.")}},
         true});

    // The section, key and file names here are the ones the main window reads. Register.ini gives
    // STORE and DEFAULT_STORE. Handix.ini gives GENERAL with TEMPLATE_FILE_PATH, DEFAULT_LABEL,
    // DEFAULT_SCANCODE and DEFAULT_DESC. Shelvix.ini gives LABEL_FORMAT with keys 01 to 05, and
    // the label table is Shelvix.DB in the template folder. Change this text when those names
    // change.
    page.sections.append(
        {QStringLiteral("Files"),
         {QStringLiteral("Settings files follow the Windows private-profile rules and live in the "
                         "program folder. The program writes Handix.ini, Report.ini, the "
                         "templates and the label table; the operator's account must be able to "
                         "write them (shelvix-tool init --group sets this up for a group).")},
         {{folder + QStringLiteral("/Register.ini"),
           QStringLiteral("[STORE] DEFAULT_STORE: the store code written into new labels and "
                          "used to select them.")},
          {folder + QStringLiteral("/Handix.ini"),
           QStringLiteral("[GENERAL] TEMPLATE_FILE_PATH: the folder of the label table "
                          "Shelvix.DB and the shelf file Shelf.TXT; DEFAULT_LABEL, "
                          "DEFAULT_SCANCODE, DEFAULT_DESC: the last choices, saved on every "
                          "change.")},
          {folder + QStringLiteral("/Shelvix.ini"),
           QStringLiteral("[LABEL_FORMAT] 01 to 05: the names of label formats 1 to 5; a format "
                          "with a name is offered.")},
          {folder + QStringLiteral("/Report.ini"),
           QStringLiteral("The report templates the print dialog lists for each label document.")},
          {folder + QStringLiteral("/Aliases.ini"),
           QStringLiteral("The POS database alias QuarvoApp: DRIVER, DATABASE, HOST, PORT, "
                          "PASSWORD, OPTIONS, CONNECT TIMEOUT. It holds the database password, "
                          "so only its owner (and the operators' group) may read it.")},
          {folder + QStringLiteral("/Reports/Misc/"),
           QStringLiteral("The report templates (.rtm), \"Re-Print Shelf Label 01.rtm\" to "
                          "\"05.rtm\" by default.")},
          {folder + QStringLiteral("/LabelSheets.txt"),
           QStringLiteral("The label sheets the designer's page setup offers, one a line: name | "
                          "paper | columns | rows | label width | label height | top margin | "
                          "left margin | horizontal gap | vertical gap (millimetres, or inches "
                          "ending in \"in\"). Installed with the programs; the file's header "
                          "describes the format.")},
          {folder + QStringLiteral("/StoreLabelSheets.txt"),
           QStringLiteral("The store's own label sheets in the same format, offered after the "
                          "shipped ones (one of the same name replaces it); upgrades keep it.")},
          {QStringLiteral("$XDG_RUNTIME_DIR/RE_PRINT_SHELF_LABEL.lock"),
           QStringLiteral("The lock that keeps one copy running per user.")},
          {QStringLiteral("~/.config/Shelvix/designer.ini"),
           QStringLiteral("The label designer's window, zoom and grid preferences.")}},
         false});

    // Entries are the variable name and its effect; the section's flag is false, as in Files.
    page.sections.append(
        {QStringLiteral("Environment"),
         {},
         {{QStringLiteral("QT_QPA_PLATFORM"),
           QStringLiteral("\"offscreen\" runs without a screen; message boxes are then written "
                          "to standard error.")},
          {QStringLiteral("XDG_RUNTIME_DIR"),
           QStringLiteral("Holds the single-instance lock (a private folder under /tmp when "
                          "there is no safe runtime folder).")}},
         false});

    // Each term is a full command line and its entry says what it does.
    page.sections.append(
        {QStringLiteral("Examples"),
         {},
         {{QStringLiteral("shelvix-tool init --group shelvix"),
           QStringLiteral("Lay out the settings of the installed program folder, writable by "
                          "the group shelvix; then set the password in Aliases.ini and start "
                          "shelvix.")},
          {QStringLiteral("shelvix-tool demo ~/shelvix-demo && ~/shelvix-demo/shelvix"),
           QStringLiteral("Try the program on a demo folder with a generated POS database.")}},
         false});

    // This section has one paragraph and no term list.
    page.sections.append(
        {QStringLiteral("See also"), {QStringLiteral("shelvix-tool(1)")}, {}, false});
    // The page is returned by value; each call builds a new one.
    return page;
}

} // namespace shelvix
