#include "tool/RenderCommand.h"

#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/builtin/DefaultTemplates.h"
#include "report/data/DBPipeline.h"
#include "report/devices/ExportFormat.h"
#include "report/io/TemplateReader.h"
#include "report/job/ReportRender.h"
#include "report/layout/PageBuilder.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <unistd.h>

using namespace shelvix;

namespace RenderCommand {

QString usage()
{
    return QStringLiteral(
        "usage: shelvix-tool render DIR --out FILE [--device NAME] [--template FILE] "
        "[--store CODE] [--format N] [--start-at N] [--copies-each K] [--outline] "
        "[--dpi 203|300|600] [--port QUEUE|socket://HOST:PORT]");
}

Options parse(const QStringList& arguments)
{
    Options options;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        auto value = [&]() -> QString {
            if (i + 1 >= arguments.size())
                throw platform::AppError(
                    QStringLiteral("%1 needs a value\n%2").arg(argument, usage()));
            return arguments[++i];
        };
        if (argument == QLatin1String("--out"))
            options.outFile = value();
        else if (argument == QLatin1String("--device")) {
            const QString name = value();
            options.device = report::ExportFormats::fromName(name);
            if (!options.device)
                throw platform::AppError(QStringLiteral("--device takes %1, not \"%2\"")
                                             .arg(report::ExportFormats::nameList(), name));
        } else if (argument == QLatin1String("--template"))
            options.templateFile = value();
        else if (argument == QLatin1String("--store"))
            options.storeCode = value();
        else if (argument == QLatin1String("--format")) {
            const QString text = value();
            bool ok = false;
            options.labelFormat = text.toInt(&ok);
            if (!ok || options.labelFormat < 1 || options.labelFormat > 99)
                throw platform::AppError(
                    QStringLiteral("--format takes a label format number from 1 to 99, "
                                   "not \"%1\"")
                        .arg(text));
        } else if (argument == QLatin1String("--start-at") ||
                   argument == QLatin1String("--copies-each")) {
            const QString text = value();
            bool ok = false;
            const int number = text.toInt(&ok);
            const int most = argument == QLatin1String("--start-at")
                                 ? 9999
                                 : report::LabelPrintOptions::MaxCopiesEach;
            if (!ok || number < 1 || number > most)
                throw platform::AppError(
                    QStringLiteral("%1 takes a whole number from 1 to %2, not \"%3\"")
                        .arg(argument, QString::number(most), text));
            (argument == QLatin1String("--start-at") ? options.labels.startAt
                                                     : options.labels.copiesEach) = number;
        } else if (argument == QLatin1String("--outline"))
            options.labels.outline = true;
        else if (argument == QLatin1String("--dpi")) {
            const QString text = value();
            bool ok = false;
            options.zpl.dotsPerInch = text.toInt(&ok);
            if (!ok || !report::ExportOptions::Zpl::isResolution(options.zpl.dotsPerInch))
                throw platform::AppError(
                    QStringLiteral("--dpi takes 203, 300 or 600, not \"%1\"").arg(text));
        } else if (argument == QLatin1String("--port"))
            options.zpl.port = value().trimmed();
        else if (argument.startsWith(QLatin1String("--")))
            throw platform::AppError(
                QStringLiteral("unknown option %1\n%2").arg(argument, usage()));
        else if (options.programFolder.isEmpty())
            options.programFolder = argument;
        else
            throw platform::AppError(
                QStringLiteral("unexpected argument %1\n%2").arg(argument, usage()));
    }
    if (options.programFolder.isEmpty() || options.outFile.isEmpty())
        throw platform::AppError(usage());
    return options;
}

int run(const Options& options, const LabelSliceOpener& open,
        const std::function<void(int, int)>& progress)
{
    const QString folder = QDir(options.programFolder).absolutePath() + QLatin1Char('/');
    const bool roll =
        options.device == report::ExportFormat::Zpl ||
        report::ExportFormats::fromFileName(options.outFile) == report::ExportFormat::Zpl;
    if (roll && options.labels.startAt > 1)
        throw platform::AppError(QStringLiteral(
            "--start-at has no meaning on a thermal printer's roll: every job starts at its "
            "first label"));
    if (!roll && (!options.zpl.port.isEmpty() ||
                  options.zpl.dotsPerInch != report::ExportOptions::Zpl{}.dotsPerInch))
        throw platform::AppError(
            QStringLiteral("--dpi and --port are settings of the thermal printer (.zpl)"));
    if (!QFileInfo(folder).isDir())
        throw platform::FileNotFoundError::fileNotFound(options.programFolder);
    const std::optional<report::ExportFormat> named =
        report::ExportFormats::fromFileName(options.outFile);
    if (!named)
        throw platform::AppError(QStringLiteral("No export format for the file name %1 (use %2)")
                                     .arg(options.outFile, report::ExportFormats::extensionList()));
    // The extension names the device unless --device chooses another that writes it.
    const report::ExportFormat device = options.device.value_or(*named);
    if (report::ExportFormats::extension(device) != report::ExportFormats::extension(*named))
        throw platform::AppError(QStringLiteral("--device %1 writes .%2 files, not %3")
                                     .arg(report::ExportFormats::name(device),
                                          report::ExportFormats::extension(device),
                                          options.outFile));

    const platform::IniFile general(folder + QStringLiteral("Handix.ini"));
    const QString store =
        options.storeCode.isEmpty()
            ? platform::IniFile(folder + QStringLiteral("Register.ini"))
                  .readString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"), QString())
            : options.storeCode;
    const int format =
        options.labelFormat > 0
            ? options.labelFormat
            : general.readInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), -1) +
                  1;
    if (format < 1)
        throw platform::AppError(
            QStringLiteral("No label format is chosen in %1Handix.ini; give --format").arg(folder));

    const QString templateFile = options.templateFile.isEmpty()
                                     ? folder + QStringLiteral("Reports/Misc/") +
                                           report::DefaultTemplates::documentName(format) +
                                           QStringLiteral(".rtm")
                                     : options.templateFile;
    const report::ReportLayout layout = report::TemplateReader::read(templateFile);

    const QString labelTable = general.readString(QStringLiteral("GENERAL"),
                                                  QStringLiteral("TEMPLATE_FILE_PATH"), QString()) +
                               QStringLiteral("/Shelvix.DB");
    if (!QFileInfo(labelTable).isFile())
        throw platform::FileNotFoundError::fileNotFound(labelTable);
    std::unique_ptr<report::ReportDataSource> rows = open(labelTable, store, format);

    report::DBPipeline pipeline;
    pipeline.setDeclaredFields(report::BuiltInLabelLayout::declaredFields());
    pipeline.setDataSource(rows.get());
    const int labelsPerPage = report::PageBuilder(layout, pipeline).labelsPerPage();
    if (options.labels.startAt > labelsPerPage)
        throw platform::AppError(QStringLiteral("--start-at %1: a page of %2 holds %3 labels")
                                     .arg(QString::number(options.labels.startAt), templateFile,
                                          QString::number(labelsPerPage)));
    report::ExportOptions exportOptions;
    exportOptions.zpl = options.zpl;
    return report::ReportRender::toFile(
        layout, pipeline, options.outFile, device, exportOptions,
        [&progress](int done, int total) {
            if (progress)
                progress(done, total);
            return true;
        },
        options.labels);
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
    const bool terminal = isatty(STDERR_FILENO) == 1;
    auto bar = [&](int done, int total) {
        if (!terminal)
            return;
        constexpr int Width = 40;
        const int filled = total > 0 ? done * Width / total : Width;
        err << '\r' << '[' << QString(filled, QLatin1Char('#'))
            << QString(Width - filled, QLatin1Char(' ')) << "] " << done << '/' << total << " pages"
            << Qt::flush;
    };
    const int pages = run(options, open, bar);
    if (terminal)
        err << '\n';
    QTextStream(stdout) << "Rendered " << pages << (pages == 1 ? " page" : " pages") << " to "
                        << options.outFile << '\n';
    return 0;
}

} // namespace RenderCommand
