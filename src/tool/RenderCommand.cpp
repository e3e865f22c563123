/*
 * Implements shelvix-tool's render command. parse turns the arguments into Options and checks
 * everything that needs no files. run reads the program folder's ini files, the template and the
 * label table, and renders the labels to an export file, a printer or both. It takes label rows
 * from the LabelSliceOpener it is given and reports pages through an optional callback. runCommand
 * ties these to the console with a progress bar drawn only when stderr is a terminal; parse errors
 * give exit code 2, and errors from run reach its caller as exceptions.
 */
#include "tool/RenderCommand.h"

#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/builtin/DefaultTemplates.h"
#include "report/data/DBPipeline.h"
#include "report/devices/ExportFormat.h"
#include "report/devices/FileDevices.h"
#include "report/devices/PageSink.h"
#include "report/io/TemplateReader.h"
#include "report/job/ReportRender.h"
#include "report/layout/CalibrationPage.h"
#include "report/layout/PageBuilder.h"
#include "report/printer/PrinterCalibrationFile.h"
#include "report/printer/PrinterDevice.h"
#include "tool/ToolOptions.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <tuple>
#include <unistd.h>

using namespace shelvix;

namespace RenderCommand {

// Also the error parse throws when the folder or both outputs are missing.
QString usage()
{
    return QStringLiteral(
        "usage: shelvix-tool render DIR --out FILE [--device NAME] [--template FILE] "
        "[--store CODE] [--format N] [--start-at N] [--copies-each K] [--outline] "
        "[--printer QUEUE [--offset X,Y] [--scale SX,SY]] [--calibration] "
        "[--dpi 203|300|600] [--port QUEUE|socket://HOST:PORT]");
}

namespace {

// Two numbers "A,B" with a point for the decimals, whatever the locale.
std::pair<double, double> numberPair(const OptionReader& reader, const QString& option,
                                     const QString& text, const QString& what)
{
    // Needs exactly two comma-separated parts, each trimmed: "1.5, -2" gives {1.5, -2}, "1,5"
    // reads as the two numbers 1 and 5, and "1,2,3" is refused.
    const QStringList parts = text.split(QLatin1Char(','));
    bool ok = parts.size() == 2;
    double first = 0;
    double second = 0;
    if (ok) {
        bool firstOk = false;
        bool secondOk = false;
        first = parts[0].trimmed().toDouble(&firstOk);
        second = parts[1].trimmed().toDouble(&secondOk);
        ok = firstOk && secondOk;
    }
    if (!ok)
        throw reader.usageError(QStringLiteral("%1 takes %2, not \"%3\"").arg(option, what, text));
    return {first, second};
}

// One page to a device, as a job of its own.
void writePage(report::PageSink& sink, const report::Page& page)
{
    // begin announces one page and finish ends the job, so each call makes a separate job.
    sink.begin(1);
    sink.addPage(page);
    sink.finish();
}

} // namespace

// Options may come in any order; an argument that is no option goes to positional as the program
// folder. Number options are range-checked here, and the message names the allowed range.
Options parse(const QStringList& arguments)
{
    Options options;
    OptionReader reader(arguments, usage());
    while (reader.next()) {
        const QString& argument = reader.argument();
        if (reader.is("--out"))
            options.outFile = reader.value();
        else if (reader.is("--device")) {
            const QString name = reader.value();
            // fromName gives no value for an unknown name, and the message then lists the valid
            // ones.
            options.device = report::ExportFormats::fromName(name);
            if (!options.device)
                throw platform::AppError(QStringLiteral("--device takes %1, not \"%2\"")
                                             .arg(report::ExportFormats::nameList(), name));
        } else if (reader.is("--template"))
            options.templateFile = reader.value();
        else if (reader.is("--store"))
            options.storeCode = reader.value();
        else if (reader.is("--format")) {
            const QString text = reader.value();
            bool ok = false;
            options.labelFormat = text.toInt(&ok);
            // Only 1 to 99 is accepted here; run uses Handix.ini's label format unless labelFormat
            // is above 0.
            if (!ok || options.labelFormat < 1 || options.labelFormat > 99)
                throw platform::AppError(
                    QStringLiteral("--format takes a label format number from 1 to 99, "
                                   "not \"%1\"")
                        .arg(text));
        } else if (reader.is("--start-at") || reader.is("--copies-each")) {
            const QString text = reader.value();
            bool ok = false;
            const int number = text.toInt(&ok);
            // One branch serves both options: --start-at allows 1 to 9999 and --copies-each up to
            // MaxCopiesEach, and the conditional picks which field receives the number.
            const bool startAt = argument == QLatin1String("--start-at");
            const int most = startAt ? 9999 : report::LabelPrintOptions::MaxCopiesEach;
            if (!ok || number < 1 || number > most)
                throw platform::AppError(
                    QStringLiteral("%1 takes a whole number from 1 to %2, not \"%3\"")
                        .arg(argument, QString::number(most), text));
            (startAt ? options.labels.startAt : options.labels.copiesEach) = number;
        } else if (reader.is("--outline"))
            options.labels.outline = true;
        else if (reader.is("--printer"))
            options.printer = reader.value();
        else if (reader.is("--offset"))
            options.offset = numberPair(reader, argument, reader.value(),
                                        QStringLiteral("millimetres right and down, X,Y"));
        else if (reader.is("--scale"))
            options.scale = numberPair(reader, argument, reader.value(),
                                       QStringLiteral("percent across and down, SX,SY"));
        else if (reader.is("--calibration"))
            options.calibrationPage = true;
        else if (reader.is("--dpi")) {
            const QString text = reader.value();
            bool ok = false;
            options.zpl.dotsPerInch = text.toInt(&ok);
            if (!ok || !report::ExportOptions::Zpl::isResolution(options.zpl.dotsPerInch))
                throw platform::AppError(
                    QStringLiteral("--dpi takes 203, 300 or 600, not \"%1\"").arg(text));
        } else if (reader.is("--port"))
            options.zpl.port = reader.value().trimmed();
        else
            reader.positional(options.programFolder);
    }
    // A folder and at least one output (file or printer) are required; otherwise the usage text
    // becomes the error.
    if (options.programFolder.isEmpty() || (options.outFile.isEmpty() && options.printer.isEmpty()))
        throw platform::AppError(usage());
    if ((options.offset || options.scale) && options.printer.isEmpty())
        throw reader.usageError(QStringLiteral("--offset and --scale calibrate the printer that "
                                               "--printer names"));
    // Values out of range are refused before anything is kept or rendered.
    report::PrinterCalibration given;
    // Builds a calibration from only the given values to check their ranges now; run later merges
    // them into the stored calibration.
    if (options.offset)
        std::tie(given.offsetX, given.offsetY) = *options.offset;
    if (options.scale)
        std::tie(given.scaleX, given.scaleY) = *options.scale;
    if (const QString problem = given.problem(); !problem.isEmpty())
        throw reader.usageError(problem);
    return options;
}

int run(const Options& options, const LabelSliceOpener& open,
        const std::function<void(int, int)>& progress)
{
    // The trailing slash lets the ini and template paths below be joined by plain concatenation.
    const QString folder = QDir(options.programFolder).absolutePath() + QLatin1Char('/');
    // A roll means ZPL, chosen either by --device or by a .zpl file name, e.g. --out labels.zpl
    // with no --device.
    const bool roll =
        options.device == report::ExportFormat::Zpl ||
        report::ExportFormats::fromFileName(options.outFile) == report::ExportFormat::Zpl;
    if (roll && options.labels.startAt > 1)
        throw platform::AppError(QStringLiteral(
            "--start-at has no meaning on a thermal printer's roll: every job starts at its "
            "first label"));
    // The dpi is compared with a default-constructed Zpl's value, so only a changed value counts
    // as given.
    if (!roll && (!options.zpl.port.isEmpty() ||
                  options.zpl.dotsPerInch != report::ExportOptions::Zpl{}.dotsPerInch))
        throw platform::AppError(
            QStringLiteral("--dpi and --port are settings of the thermal printer (.zpl)"));
    if (!QFileInfo(folder).isDir())
        throw platform::FileNotFoundError::fileNotFound(options.programFolder);
    std::optional<report::ExportFormat> device;
    if (!options.outFile.isEmpty()) {
        const std::optional<report::ExportFormat> named =
            report::ExportFormats::fromFileName(options.outFile);
        if (!named)
            throw platform::AppError(
                QStringLiteral("No export format for the file name %1 (use %2)")
                    .arg(options.outFile, report::ExportFormats::extensionList()));
        // The extension names the device unless --device chooses another that writes it.
        device = options.device.value_or(*named);
        // E.g. --out a.pdf is accepted with a --device whose extension is pdf and refused with one
        // that writes another extension.
        if (report::ExportFormats::extension(*device) != report::ExportFormats::extension(*named))
            throw platform::AppError(QStringLiteral("--device %1 writes .%2 files, not %3")
                                         .arg(report::ExportFormats::name(*device),
                                              report::ExportFormats::extension(*device),
                                              options.outFile));
    }

    const platform::IniFile general(folder + QStringLiteral("Handix.ini"));
    // --store wins; otherwise DEFAULT_STORE from the STORE section of Register.ini, or an empty
    // code.
    const QString store =
        options.storeCode.isEmpty()
            ? platform::IniFile(folder + QStringLiteral("Register.ini"))
                  .readString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"), QString())
            : options.storeCode;
    // DEFAULT_LABEL counts from 0, so a stored 2 means format 3; a missing key reads -1 and gives
    // 0, which the check below refuses.
    const int format =
        options.labelFormat > 0
            ? options.labelFormat
            : general.readInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), -1) +
                  1;
    if (format < 1)
        throw platform::AppError(
            QStringLiteral("No label format is chosen in %1Handix.ini; give --format").arg(folder));

    // Default template: Reports/Misc/ in the folder, then documentName(format) and .rtm.
    const QString templateFile = options.templateFile.isEmpty()
                                     ? folder + QStringLiteral("Reports/Misc/") +
                                           report::DefaultTemplates::documentName(format) +
                                           QStringLiteral(".rtm")
                                     : options.templateFile;
    const report::ReportLayout layout = report::TemplateReader::read(templateFile);

    report::ExportOptions exportOptions;
    exportOptions.zpl = options.zpl;

    // The printer's calibration: the values given are kept, the others stay as they were.
    report::PrinterCalibration calibration;
    if (!options.printer.isEmpty()) {
        report::PrinterCalibrationFile calibrations(
            options.calibrationFile.isEmpty() ? report::PrinterCalibrationFile::defaultFileName()
                                              : options.calibrationFile);
        // Starts from this printer's stored calibration; given values replace their pair and are
        // written back, so later runs use them without --offset or --scale.
        calibration = calibrations.read(options.printer);
        if (options.offset)
            std::tie(calibration.offsetX, calibration.offsetY) = *options.offset;
        if (options.scale)
            std::tie(calibration.scaleX, calibration.scaleY) = *options.scale;
        if (options.offset || options.scale)
            calibrations.write(options.printer, calibration);
    }
    // Makes a new printer device per job, so the calibration page and the label job each open
    // their own.
    auto printer = [&](const QString& title) {
        return std::make_unique<report::PrinterDevice>(options.printer, 1, title, calibration);
    };

    // The calibration page needs no label table: it goes to the file, the printer or both, counts
    // as one page and returns before any data is opened.
    if (options.calibrationPage) {
        const report::Page page = report::CalibrationPage(report::LabelSheet::of(layout)).page();
        if (device)
            writePage(*report::FileDevices::create(*device, options.outFile, layout, exportOptions),
                      page);
        if (!options.printer.isEmpty())
            writePage(*printer(QStringLiteral("Calibration page")), page);
        if (progress)
            progress(1, 1);
        return 1;
    }

    // TEMPLATE_FILE_PATH names the folder holding Shelvix.DB; an empty value leaves just
    // /Shelvix.DB.
    const QString labelTable = general.readString(QStringLiteral("GENERAL"),
                                                  QStringLiteral("TEMPLATE_FILE_PATH"), QString()) +
                               QStringLiteral("/Shelvix.DB");
    if (!QFileInfo(labelTable).isFile())
        throw platform::FileNotFoundError::fileNotFound(labelTable);
    // rows owns the data source and the pipeline gets only its pointer, so rows must stay alive
    // while the pipeline renders, which holding both in this function ensures.
    std::unique_ptr<report::ReportDataSource> rows = open(labelTable, store, format);

    report::DBPipeline pipeline;
    pipeline.setDeclaredFields(report::BuiltInLabelLayout::declaredFields());
    pipeline.setDataSource(rows.get());
    const int labelsPerPage = report::PageBuilder(layout, pipeline).labelsPerPage();
    // Checked only now that the layout gives the labels per page, e.g. a page of 24 labels refuses
    // --start-at 25.
    if (options.labels.startAt > labelsPerPage)
        throw platform::AppError(QStringLiteral("--start-at %1: a page of %2 holds %3 labels")
                                     .arg(QString::number(options.labels.startAt), templateFile,
                                          QString::number(labelsPerPage)));
    // Forwards to the optional callback and always answers true.
    const report::ReportRender::Progress pages = [&progress](int done, int total) {
        if (progress)
            progress(done, total);
        return true;
    };
    int rendered = 0;
    // With both a file and a printer the labels are rendered twice from the same pipeline; the
    // file's page count is returned, and the printer's only when there is no file.
    if (device)
        rendered = report::ReportRender::toFile(layout, pipeline, options.outFile, *device,
                                                exportOptions, pages, options.labels);
    if (!options.printer.isEmpty()) {
        const int printed = report::ReportRender::run(
            layout, pipeline, *printer(layout.page.jobName), pages, 1, 0, options.labels);
        if (!device)
            rendered = printed;
    }
    return rendered;
}

int runCommand(const QStringList& arguments, const LabelSliceOpener& open)
{
    QTextStream err(stderr);
    Options options;
    try {
        options = parse(arguments);
    } catch (const platform::AppError& error) {
        err << error.message() << '\n';
        return 2;
    }
    // The bar is drawn only on a terminal, so a redirected stderr gets no carriage returns.
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto bar = [&](int done, int total) {
        if (!terminal)
            return;
        constexpr int Width = 40;
        // E.g. 3 of 12 pages fill 10 of the 40 columns; a total of 0 shows a full bar.
        const int filled = total > 0 ? done * Width / total : Width;
        err << '\r' << '[' << QString(filled, QLatin1Char('#'))
            << QString(Width - filled, QLatin1Char(' ')) << "] " << done << '/' << total << " pages"
            << Qt::flush;
    };
    // Errors from run are not caught here and pass to the caller.
    const int pages = run(options, open, bar);
    if (terminal)
        err << '\n';
    QTextStream out(stdout);
    // E.g. "Rendered 1 page to labels.pdf and printer LABELS", naming whichever outputs were
    // given.
    out << "Rendered " << pages << (pages == 1 ? " page" : " pages") << " to ";
    if (!options.outFile.isEmpty())
        out << options.outFile << (options.printer.isEmpty() ? "" : " and ");
    if (!options.printer.isEmpty())
        out << "printer " << options.printer;
    out << '\n';
    return 0;
}

} // namespace RenderCommand
