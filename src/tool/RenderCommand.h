#pragma once

#include "report/data/ReportDataSource.h"
#include "report/devices/ExportFormat.h"
#include "report/devices/ExportOptions.h"
#include "report/layout/LabelPrintOptions.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

using namespace shelvix;

class QTextStream;

// shelvix-tool render DIR (--out FILE | --printer QUEUE)... [--device NAME] [--template FILE]
//                    [--store CODE] [--format N] [--start-at N] [--copies-each K] [--outline]
//                    [--offset X,Y] [--scale SX,SY] [--calibration]
//                    [--dpi 203|300|600] [--port QUEUE|socket://HOST:PORT]
// Renders a program folder's label slice (by default its default store and current label
// format, with the format's default template) to the file format that FILE's extension names, or
// that --device names among those writing that extension (xlsx-rows: the Excel workbook with a
// label a row instead of the page grid), and/or prints it on a printer queue with that printer's
// calibration. --offset and --scale set and keep the printer's calibration first; --calibration
// renders the template's calibration page instead of the labels. For the thermal printer (.zpl),
// --dpi is the printer's resolution and --port a raw printer queue or network printer that also
// receives the labels.
namespace RenderCommand {

// Opens the rows of one store and label format of the label table, in the table's order.
using LabelSliceOpener = std::function<std::unique_ptr<report::ReportDataSource>(
    const QString& labelTablePath, const QString& storeCode, int labelFormat)>;

struct Options
{
    QString programFolder;
    QString outFile;
    QString templateFile;                       // empty: the label format's default template
    QString storeCode;                          // empty: the program folder's default store
    std::optional<report::ExportFormat> device; // none: the one FILE's extension names
    int labelFormat = 0;                        // 0: the program folder's current label format
    report::LabelPrintOptions labels;
    report::ExportOptions::Zpl zpl;
    QString printer;                                 // the queue the job is printed on
    std::optional<std::pair<double, double>> offset; // millimetres right and down
    std::optional<std::pair<double, double>> scale;  // percent across and down
    bool calibrationPage = false;
    QString calibrationFile; // empty: the user's printers.ini
};

// Reads the arguments; throws AppError with the usage on bad ones.
Options parse(const QStringList& arguments);
QString usage();

// Runs the command; progress (pages done, pages in all) goes to the callback. Returns the number
// of pages rendered (to the file, else to the printer); throws AppError on failure.
int run(const Options& options, const LabelSliceOpener& open,
        const std::function<void(int, int)>& progress = {});

// The command as shelvix-tool runs it, with a progress bar when standard error is a terminal.
int runCommand(const QStringList& arguments, const LabelSliceOpener& open);

} // namespace RenderCommand
