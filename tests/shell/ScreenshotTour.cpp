// Not a test: takes README's pictures of the program's windows as an operator meets them, on a
// real display with a window manager (scripts/screenshots runs it under Xvfb and openbox).
//
//   screenshot_tour PROGRAM_FOLDER OUT_FOLDER
//
// The main window, the label print dialog ("Listing"), the preview it opens (maximised, as the
// label print dialog asks) and the print dialog of the preview's Print (also with the thermal
// printer chosen), each grabbed from the whole screen once the window manager has placed it.

#include "platform/ui/UiServices.h"
#include "platform/ui/WidgetMessageService.h"
#include "platform/ui/WidgetModalRunner.h"
#include "printing/dlg_LabelDoc.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/PrintDialog.h"
#include "shell/Shelvix.h"
#include "shell/frm_MainMenu.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QPixmap>
#include <QPushButton>
#include <QScreen>
#include <QTextStream>
#include <QThread>
#include <QToolButton>

using namespace shelvix;

namespace {

// Lets the window manager map and decorate what was shown, and the windows paint.
void settle(int milliseconds = 1500)
{
    const QDeadlineTimer deadline(milliseconds);
    while (!deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(20);
    }
}

class Tour : public platform::WidgetModalRunner
{
public:
    explicit Tour(QString out) : m_out(std::move(out)) {}

    void grab(const QString& name)
    {
        settle();
        const QString file = QDir(m_out).filePath(name + QStringLiteral(".png"));
        QGuiApplication::primaryScreen()->grabWindow(0).save(file);
        QTextStream(stdout) << "screenshot: " << file << '\n';
    }

    int exec(QDialog& dialog) override
    {
        dialog.show();
        if (auto* listing = qobject_cast<TdlgLabelDoc*>(&dialog)) {
            grab(QStringLiteral("listing"));
            listing->BitBtn1->click(); // Preview
            return QDialog::Rejected;
        }
        if (auto* preview = qobject_cast<report::PreviewDialog*>(&dialog)) {
            grab(QStringLiteral("preview"));
            preview->findChild<QToolButton*>(QStringLiteral("print"))->click();
            return QDialog::Accepted;
        }
        if (auto* print = qobject_cast<report::PrintDialog*>(&dialog)) {
            grab(QStringLiteral("print-dialog"));
            // The thermal printer: its resolution and where the labels go; no start label.
            print->setPrintToFile(report::ExportFormat::Zpl,
                                  QDir::home().filePath(QStringLiteral("Labels.zpl")));
            grab(QStringLiteral("print-dialog-thermal"));
            return QDialog::Rejected;
        }
        return QDialog::Rejected;
    }

private:
    QString m_out;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    setApplicationIdentity();
    const QStringList args = application.arguments().mid(1);
    if (args.size() != 2) {
        QTextStream(stderr) << "usage: screenshot_tour PROGRAM_FOLDER OUT_FOLDER\n";
        return 2;
    }
    QDir().mkpath(args[1]);
    platform::WidgetMessageService messages;
    Tour tour(args[1]);
    platform::UiServices ui{messages, tour, applicationTitle()};
    TfrmMainMenu window(ui, QDir(args[0]).absolutePath());
    window.show();
    tour.grab(QStringLiteral("main-window"));
    window.BitBtn2->click(); // Print: the label print dialog, and from it the preview
    window.close();
    return 0;
}
