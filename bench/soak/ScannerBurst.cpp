// The scanner burst of the kill soak (scripts/soak-kill): the real main window on a program
// folder, fed one item code after another as a scanner types them, each Enter handled in full
// (looked up, posted, on disk) before the next. After each handled Enter it prints the number of
// scans so far, so that whoever kills it knows which posts had returned.
//
//   scanner_burst FOLDER             scans until killed
//   scanner_burst --check FOLDER N   checks the label table after a kill: it opens, and holds
//                                    the first N or N + 1 scans in order, each a whole row
#include "labels/table/LabelTable.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/JobProgress.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/UiServices.h"
#include "shell/frm_MainMenu.h"
#include "tool/PosDatabaseMaker.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <cstdio>

using namespace shelvix;

namespace {

class QuietMessages : public platform::MessageService
{
public:
    Answer show(const Message&) override { return Answer::Ok; }
};

class NoModals : public platform::ModalRunner
{
public:
    int exec(QDialog&) override { return 0; }
    std::unique_ptr<platform::JobProgress> startProgress(const QString&, QWidget*) override
    {
        return nullptr;
    }
};

// The code of scan n: every item of the demo database in turn.
QString codeOf(int n)
{
    return PosDatabaseMaker::pluCode(1 + n % 400);
}

int burst(const QString& folder)
{
    QuietMessages messages;
    NoModals modals;
    platform::UiServices ui{messages, modals, QStringLiteral("Quarvo POS Shelf Label Utility")};
    platform::IniFile(folder + QStringLiteral("/Handix.ini"))
        .writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_SCANCODE"), 0); // PLU Code
    TfrmMainMenu window(ui, folder);
    for (int n = 0;; ++n) {
        window.Edit1->setText(codeOf(n));
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(window.Edit1, &enter);
        std::printf("%d\n", n + 1);
        std::fflush(stdout);
    }
}

int check(const QString& folder, int returned)
{
    try {
        labels::LabelTable table;
        table.setDatabaseName(folder + QStringLiteral("/Labels/"));
        table.open();
        int rows = 0;
        for (table.first(); !table.eof(); table.next(), ++rows) {
            const QString code = table.fieldByName(QStringLiteral("SCANCODE")).asString();
            const QString name = table.fieldByName(QStringLiteral("NAME")).asString();
            if (code != codeOf(rows) || name.isEmpty() ||
                table.fieldByName(QStringLiteral("LOCCODE")).asString() != QLatin1String("0001")) {
                std::printf("row %d is not scan %d: \"%s\" \"%s\"\n", rows + 1, rows + 1,
                            qPrintable(code), qPrintable(name));
                return 1;
            }
        }
        if (rows != returned && rows != returned + 1) {
            std::printf("%d rows for %d returned scans\n", rows, returned);
            return 1;
        }
        std::printf("%d\n", rows);
        return 0;
    } catch (const std::exception& error) {
        std::printf("the table does not open: %s\n", error.what());
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    const QStringList args = QCoreApplication::arguments().mid(1);
    if (args.size() == 1)
        return burst(args[0]);
    if (args.size() == 3 && args[0] == QLatin1String("--check"))
        return check(args[1], args[2].toInt());
    std::fprintf(stderr, "usage: scanner_burst FOLDER | scanner_burst --check FOLDER N\n");
    return 2;
}
