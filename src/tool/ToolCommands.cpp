/*
 * Dispatches the shelvix-tool command line to one entry of a fixed table of subcommands, each a
 * name, a usage string, a summary line and a handler. toolCommands builds that table, and the help
 * text and manual list its entries in the same order. runTool first lets answerToolOption answer a
 * lone informational option, then prints help for an empty line or --help/-h, and otherwise runs
 * the command named by the first argument with the rest. A handler's exception becomes exit status
 * 1 with its message on standard error; a wrong command line gives 2.
 */
#include "tool/ToolCommands.h"

#include "labels/table/LabelTableLayout.h"
#include "platform/errors/AppError.h"
#include "tool/ChangesCommand.h"
#include "tool/DemoFolder.h"
#include "tool/ImportCommand.h"
#include "tool/InitCommand.h"
#include "tool/LabelSliceSource.h"
#include "tool/MakePosDb.h"
#include "tool/RenderCommand.h"
#include "tool/ToolManual.h"
#include "tool/ToolOptions.h"

#include <QCoreApplication>
#include <QTextStream>

namespace shelvix {

namespace {

// A function-local static, so every handler and runTool write through the same standard error
// stream object.
QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

// Takes exactly the target folder; any other count prints the usage and returns 2, the exit status
// for a wrong command line. The running executable's folder is passed along to DemoFolder::create.
int demo(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        err() << "usage: shelvix-tool demo DIR\n";
        return 2;
    }
    DemoFolder::create(arguments.front(), QCoreApplication::applicationDirPath());
    QTextStream(stdout) << "Demo program folder laid out in " << arguments.front() << "\n";
    return 0;
}

// Takes exactly one file path. An exception from LabelTableLayout::create reaches runTool, which
// reports it with status 1.
int createLabelTable(const QStringList& arguments)
{
    if (arguments.size() != 1) {
        err() << "usage: shelvix-tool create-label-table FILE\n";
        return 2;
    }
    labels::LabelTableLayout::create(arguments.front());
    QTextStream(stdout) << "Empty label table created in " << arguments.front() << "\n";
    return 0;
}

// The help text comes from the manual, which is built from toolCommands, so each command in the
// table shows in it.
void printHelp(QTextStream& out)
{
    out << toolManual().helpText();
}

} // namespace

// The vector is rebuilt on each call. The render entry wraps RenderCommand::runCommand in a lambda
// so that LabelSliceSource::open is bound as its opener of label slices.
std::vector<ToolCommand> toolCommands()
{
    return {
        {QStringLiteral("init"), QStringLiteral("[DIR] [--group GROUP]"),
         QStringLiteral("lay out the settings of a new program folder DIR"), initCommand},
        {QStringLiteral("demo"), QStringLiteral("DIR"),
         QStringLiteral("lay out a complete demo program folder in DIR"), demo},
        {QStringLiteral("create-label-table"), QStringLiteral("FILE"),
         QStringLiteral("create an empty label table (Paradox file) FILE, e.g. .../Shelvix.DB"),
         createLabelTable},
        {QStringLiteral("make-posdb"),
         QStringLiteral(
             "--items N (--sqlite FILE [--replace] | --postgres CONNINFO | --mysql CONNINFO)"),
         QStringLiteral("generate a POS database with N items"), makePosDb},
        {QStringLiteral("import"), QStringLiteral("DIR"),
         QStringLiteral("import Shelf.TXT into the label table of the program folder DIR"),
         importShelfFile},
        {QStringLiteral("render"),
         QStringLiteral("DIR --out FILE [--device NAME] [--template FILE] [--store CODE] "
                        "[--format N] [--start-at N] [--copies-each K] [--outline] "
                        "[--printer QUEUE [--offset X,Y] [--scale SX,SY]] [--calibration] "
                        "[--dpi 203|300|600] [--port QUEUE|socket://HOST:PORT]"),
         QStringLiteral("render a program folder's labels to the file format FILE's extension "
                        "names (.zpl: a thermal label printer), or print them on a printer "
                        "queue"),
         [](const QStringList& arguments) {
             return RenderCommand::runCommand(arguments, LabelSliceSource::open);
         }},
        {QStringLiteral("changes"),
         QStringLiteral("DIR [--since YYYY-MM-DD | --since-last] [--offers-starting N] "
                        "[--offers-ended N] [--for-date YYYY-MM-DD] [--alias NAME] [--store CODE] "
                        "[--format N] [--level CODE] [--list [--csv] | --shelf-file FILE]"),
         QStringLiteral("add labels for the items whose prices changed, from the POS database"),
         ChangesCommand::runCommand},
    };
}

int runTool(const QStringList& arguments)
{
    // Only a command line of one argument can be answered here; when it is, its status ends the
    // run before help or dispatch.
    if (const std::optional<int> answered = answerToolOption(arguments))
        return *answered;
    // An empty line prints the help on standard error and returns 2; an explicit --help or -h
    // prints it on standard output and returns 0.
    if (arguments.isEmpty() || arguments.front() == QLatin1String("--help") ||
        arguments.front() == QLatin1String("-h")) {
        QTextStream out(arguments.isEmpty() ? stderr : stdout);
        printHelp(out);
        return arguments.isEmpty() ? 2 : 0;
    }
    // A linear search by exact name; the first argument must match a table name, e.g. "render".
    for (const ToolCommand& command : toolCommands()) {
        if (command.name != arguments.front())
            continue;
        try {
            // The handler sees the arguments after the name: "render DIR --out a.pdf" passes "DIR
            // --out a.pdf".
            return command.run(arguments.mid(1));
        } catch (const std::exception& error) {
            err() << "shelvix-tool " << command.name << ": " << QString::fromUtf8(error.what())
                  << '\n';
            return 1;
        }
    }
    // No entry matched: the unknown name and then the help go to standard error, with status 2.
    err() << "shelvix-tool: unknown command '" << arguments.front() << "'\n";
    printHelp(err());
    return 2;
}

} // namespace shelvix
