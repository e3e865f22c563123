// Opens the designer on the built-in label layout over a few label rows in a real window, and
// writes a picture of the screen (for the README):
//   designer_screenshot OUTPUT.png [page-setup | TEMPLATE.rtm ELEMENT]
// "page-setup" shows the page setup tab; a template is opened with ELEMENT selected.
#include "platform/ui/UiServices.h"
#include "platform/ui/WidgetMessageService.h"
#include "platform/ui/WidgetModalRunner.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/designer/DesignDocument.h"
#include "report/designer/ReportDesigner.h"
#include "report/io/TemplateReader.h"
#include "report/preview/Report.h"
#include "support/LabelRows.h"

#include <QApplication>
#include <QProcess>
#include <QScreen>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTimer>

using namespace shelvix;

// Builds a designer window over eight sample label rows, opens it through the modal runner, and
// takes a screenshot once the window has had time to show. An optional third argument selects the
// page setup tab. With four arguments, the template file named in the third is opened with the
// element named in the fourth selected. Otherwise the built-in layout is opened with ppDBText9
// selected.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QString output =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("designer.png");
    // The template file and the designer's settings file both live in this temporary directory, so
    // a run writes nothing beside the screenshot.
    QTemporaryDir dir;

    // The name, price and quantity tables each hold eight entries, one for each of the eight
    // numbered rows.
    QList<test::LabelRows::Label> labels = test::LabelRows::numbered(8);
    const char* names[] = {"MILO 1KG TIN",      "JASMINE RICE 5KG",  "COCONUT MILK 400ML",
                           "KICAP MANIS 340ML", "TEH TARIK 3IN1",    "SARDINES 425G",
                           "ROTI GARDENIA",     "MINERAL WATER 1.5L"};
    const char* dollars[] = {"24", "21", "3", "5", "12", "6", "3", "1"};
    const char* cents[] = {".90", ".50", ".20", ".45", ".80", ".30", ".60", ".10"};
    for (int i = 0; i < labels.size(); ++i) {
        labels[i].name = QString::fromLatin1(names[i]);
        labels[i].dollars = QString::fromLatin1(dollars[i]);
        labels[i].cents = QString::fromLatin1(cents[i]);
        labels[i].orderQty = QString::number(i * 3);
    }
    auto source = test::LabelRows::source(labels);
    report::DBPipeline pipeline;
    pipeline.setDeclaredFields(report::BuiltInLabelLayout::declaredFields());
    pipeline.setDataSource(source.get());

    platform::WidgetModalRunner modals;
    platform::WidgetMessageService messages;
    platform::UiServices ui{messages, modals, QStringLiteral("Label designer")};
    report::Report report(ui);
    // With four arguments, argv[2] is a template file and argv[3] the element to select. The page
    // setup switch only applies when argv[2] is that word.
    const bool fromTemplate = argc > 3;
    report.setLayout(fromTemplate ? report::TemplateReader::read(QString::fromLocal8Bit(argv[2]))
                                  : report::BuiltInLabelLayout::create());
    report.setDataPipeline(&pipeline);
    report.setTemplateFileName(dir.filePath(QStringLiteral("Label.rtm")));

    report::ReportDesigner designer(report, messages, nullptr,
                                    dir.filePath(QStringLiteral("designer.ini")));
    designer.document().setSelection(
        {fromTemplate ? QString::fromLocal8Bit(argv[3]) : QStringLiteral("ppDBText9")});
    designer.setZoom(report::DesignerPreferences::FitZoom);
    // "page-setup" as a second argument shows the page setup tab.
    if (argc > 2 && QString::fromLocal8Bit(argv[2]) == QLatin1String("page-setup"))
        designer.findChild<QTabWidget*>()->setCurrentIndex(1);

    // The 1.5 s delay lets the maximised window lay out and paint before the external import
    // command captures the whole root window. Closing the dialog as accepted afterwards ends the
    // event loop.
    QTimer::singleShot(1500, &designer, [&] {
        QProcess::execute(QStringLiteral("import"),
                          {QStringLiteral("-window"), QStringLiteral("root"), output});
        designer.done(QDialog::Accepted);
    });
    // The exit status is 0 only when the timer closed the window as accepted.
    return modals.exec(designer) == QDialog::Accepted ? 0 : 1;
}
