// The preview window on a large job, as the operator works it: Preview to the first page drawn,
// paging to the last page, and Export to PDF from the preview with its progress window. The
// window is real (offscreen platform); only the answers to the print dialog are scripted.
//
//   preview_bench DIR OUT.pdf
//     DIR: a program folder laid out by "render_bench folder" (store 0001, label format 1)
//     Prints: labels pages first_page_s last_page_s export_s peak_MiB
// bench/preview/run.sh runs it beside shelvix-tool render of the same job.

#include "platform/ui/UiServices.h"
#include "platform/ui/WidgetMessageService.h"
#include "platform/ui/WidgetModalRunner.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/builtin/DefaultTemplates.h"
#include "report/data/DBPipeline.h"
#include "report/io/TemplateReader.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/Report.h"
#include "tool/LabelSliceSource.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTextStream>
#include <QToolButton>
#include <sys/resource.h>

using namespace shelvix;

namespace {

// Real windows and progress; the preview is worked as an operator would, and the print dialog
// answers "to this PDF file".
class BenchModals : public platform::WidgetModalRunner
{
public:
    BenchModals(QString pdf, QElapsedTimer& clock) : m_pdf(std::move(pdf)), m_clock(clock) {}

    int exec(QDialog& dialog) override
    {
        if (auto* print = qobject_cast<report::PrintDialog*>(&dialog)) {
            print->setPrintToFile(report::ExportFormat::Pdf, m_pdf);
            return QDialog::Accepted;
        }
        auto& preview = dynamic_cast<report::PreviewDialog&>(dialog);
        firstPage = seconds();
        preview.show();
        QCoreApplication::processEvents();

        QElapsedTimer step;
        step.start();
        preview.findChild<QToolButton*>(QStringLiteral("lastPage"))->click();
        QCoreApplication::processEvents();
        lastPage = step.nsecsElapsed() / 1e9;
        pages = preview.currentPage();

        step.restart();
        preview.findChild<QToolButton*>(QStringLiteral("export"))->click();
        exported = step.nsecsElapsed() / 1e9;
        return QDialog::Accepted;
    }

    double firstPage = 0;
    double lastPage = 0;
    double exported = 0;
    int pages = 0;

private:
    double seconds() const { return m_clock.nsecsElapsed() / 1e9; }

    QString m_pdf;
    QElapsedTimer& m_clock;
};

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: preview_bench DIR OUT.pdf\n";
        return 2;
    }
    try {
        const QString folder = args[0] + QLatin1Char('/');
        QElapsedTimer clock;
        clock.start();
        // What the label print dialog does on Preview: the template, the slice, the preview.
        std::unique_ptr<report::ReportDataSource> rows = LabelSliceSource::open(
            folder + QStringLiteral("Labels/Shelvix.DB"), QStringLiteral("0001"), 1);
        report::DBPipeline pipeline;
        pipeline.setDeclaredFields(report::BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(rows.get());
        platform::WidgetMessageService messages;
        BenchModals modals(args[1], clock);
        platform::UiServices ui{messages, modals, QStringLiteral("preview_bench")};
        report::Report report(ui);
        report.setTemplateFileName(folder + QStringLiteral("Reports/Misc/") +
                                   report::DefaultTemplates::documentName(1) +
                                   QStringLiteral(".rtm"));
        report.loadFromFile();
        report.setDataPipeline(&pipeline);
        report.setPreviewPreferencesFile(folder + QStringLiteral("preview.ini"));
        report.setDeviceType(report::Report::ScreenDevice);
        report.print();

        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        QTextStream(stdout) << rows->recordCount() << ' ' << modals.pages << ' '
                            << QString::number(modals.firstPage, 'f', 3) << ' '
                            << QString::number(modals.lastPage, 'f', 3) << ' '
                            << QString::number(modals.exported, 'f', 3) << ' '
                            << QString::number(usage.ru_maxrss / 1024.0, 'f', 1) << '\n';
        return 0;
    } catch (const std::exception& e) {
        QTextStream(stderr) << "preview_bench: " << e.what() << '\n';
        return 1;
    }
}
