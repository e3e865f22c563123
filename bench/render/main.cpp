#include "BareLoop.h"
#include "CsvDataSource.h"
#include "ElementsLayout.h"
#include "LabelFolder.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/io/TemplateWriter.h"
#include "report/job/ReportRender.h"
#include "tool/LabelSliceSource.h"
#include "tool/RenderCommand.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QTextStream>
#include <sys/resource.h>

using namespace shelvix;

// render_bench engine|ceiling CSV OUT [DPI|grid|elements]
//   engine:  the built-in label layout through the report engine to OUT (format by extension,
//            an .xlsx in the page-grid form; "elements" lays out the label with a logo picture,
//            shapes, a fitted name and a QR code instead)
//   ceiling: the same texts and bars drawn straight onto a QPdfWriter (OUT must be .pdf)
//   Prints: mode, labels, pages, seconds, peak resident MiB.
// render_bench folder CSV DIR: lays out a program folder whose label table holds the CSV's labels
// render_bench template OUT.rtm: writes the label with the richer elements as a template
// render_bench render DIR --out FILE ...: shelvix-tool render itself (the same code)
int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() == 2 && args[0] == QLatin1String("template")) {
        report::TemplateWriter::write(bench::elementsLayout(), args[1]);
        return 0;
    }
    if (args.size() < 3) {
        QTextStream(stderr) << "usage: render_bench engine|ceiling CSV OUT [DPI]\n";
        return 2;
    }
    try {
        if (args[0] == QLatin1String("folder")) {
            bench::createLabelFolder(args[1], args[2]);
            return 0;
        }
        if (args[0] == QLatin1String("render"))
            return RenderCommand::runCommand(args.mid(1), LabelSliceSource::open);
        bench::CsvDataSource source(args[1]);
        QElapsedTimer timer;
        timer.start();
        int pages = 0;
        if (args[0] == QLatin1String("ceiling")) {
            pages = bench::renderBareLoop(source, args[2]);
        } else {
            report::DBPipeline pipeline;
            pipeline.setDeclaredFields(report::BuiltInLabelLayout::declaredFields());
            pipeline.setDataSource(&source);
            report::ExportOptions options;
            report::ReportLayout layout = report::BuiltInLabelLayout::create();
            if (args.size() > 3 && args[3] == QLatin1String("elements"))
                layout = bench::elementsLayout();
            else if (args.size() > 3)
                options.graphic.pixelsPerInch = args[3].toInt();
            pages = report::ReportRender::toFile(layout, pipeline, args[2], options);
        }
        const double seconds = timer.nsecsElapsed() / 1e9;
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QTextStream(stdout) << args[0] << ' ' << source.recordCount() << ' ' << pages << ' '
                            << QString::number(seconds, 'f', 3) << ' '
                            << QString::number(usage.ru_maxrss / 1024.0, 'f', 1) << '\n';
    } catch (const std::exception& error) {
        QTextStream(stderr) << "render_bench: " << error.what() << '\n';
        return 1;
    }
    return 0;
}
