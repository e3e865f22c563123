/*
 * Runs the shelf-file import from the command line. It reads the folder's settings, opens the POS
 * data and the label table filtered to the store and label format, and hands both to
 * ShelfFileImport. Each scan code the import validates goes to ItemLookup with the folder's
 * choices, and codes that are not found are reported on standard output. ProgressBar draws on
 * standard error only for imports of at least 100 lines. It is cleared before each not-found
 * message so the two do not share a terminal line.
 */
#include "tool/ImportCommand.h"

#include "labels/pos/Clock.h"
#include "labels/pos/ItemLookup.h"
#include "labels/pos/PosMasterData.h"
#include "labels/shelf/ShelfFile.h"
#include "labels/shelf/ShelfFileImport.h"
#include "labels/table/LabelFilter.h"
#include "labels/table/LabelTable.h"
#include "platform/errors/AppError.h"
#include "tool/FolderSettings.h"

#include <QDir>
#include <QFileInfo>
#include <QTextStream>
#include <cstdio>
#include <unistd.h>

namespace shelvix {

namespace {

// A bar on standard error when it is a terminal, redrawn when the percentage changes.
class ProgressBar
{
public:
    // The bar is disabled when standard error is not a terminal, so redirected output gets no
    // control characters.
    ProgressBar() : m_enabled(isatty(fileno(stderr)) != 0) {}
    ~ProgressBar() { finish(); }

    void show(qsizetype done, qsizetype total)
    {
        if (!m_enabled || total <= 0)
            return;
        // Integer percentage: for example, 37 of 100 lines gives 37%, with 14 of the 40 columns
        // filled (37 * 40 / 100).
        const int percent = int(done * 100 / total);
        // The bar is redrawn only when the percentage changes, so most progress calls write
        // nothing.
        if (percent == m_percent)
            return;
        m_percent = percent;
        const int filled = percent * Width / 100;
        std::fprintf(stderr, "\r[%s%s] %3d%% %lld/%lld lines", QByteArray(filled, '#').constData(),
                     QByteArray(Width - filled, ' ').constData(), percent,
                     static_cast<long long>(done), static_cast<long long>(total));
        std::fflush(stderr);
        m_drawn = true;
    }

    // Takes the bar off the terminal line for a message; it comes back with the next progress.
    void clear()
    {
        // A carriage return and erase-to-end-of-line remove the bar. m_percent is reset so the
        // next show redraws it even at the same percentage.
        if (m_drawn)
            std::fputs("\r\033[K", stderr);
        m_drawn = false;
        m_percent = -1;
    }

    void finish()
    {
        // Ends the bar's line so later output starts on a fresh one. The destructor calls it
        // again, and then it does nothing because m_drawn is already false.
        if (m_drawn)
            std::fputs("\n", stderr);
        m_drawn = false;
    }

private:
    static constexpr int Width = 40;
    bool m_enabled;
    bool m_drawn = false;
    int m_percent = -1;
};

QString oneLine(QString text)
{
    text.replace(QStringLiteral("\n\r\n\r"), QStringLiteral(" "));
    return text;
}

} // namespace

int importShelfFile(const QStringList& arguments)
{
    QTextStream out(stdout);
    QTextStream err(stderr);
    // Exactly one argument, the folder; anything else is a usage error with exit code 2.
    if (arguments.size() != 1) {
        err << "usage: shelvix-tool import DIR\n";
        return 2;
    }
    const QString folder = FolderSettings::folderOf(arguments.front());
    const FolderSettings settings = FolderSettings::read(folder);
    // Checked before the POS database is opened, so a missing label table ends with exit code 1
    // before anything is read.
    if (!QFileInfo(settings.labelTablePath).isFile()) {
        err << "shelvix-tool import: no label table at " << settings.labelTablePath << '\n';
        return 1;
    }

    labels::PosMasterData data(folder);
    data.open();
    labels::Clock clock;
    labels::ItemLookup lookup(data, clock);
    labels::ItemLookup::Choices choices;
    choices.codeKind = settings.codeKind;
    choices.store = settings.store;
    choices.labelFormat = settings.labelFormat;
    choices.priceType = labels::ItemLookup::NormalPrice;
    // The price-level box starts on the lowest price level code.
    choices.priceLevel = data.tblPriceLevel.fieldAsText(QStringLiteral("M_CODE"));

    labels::LabelTable table;
    // The database name is the label table's folder including its final '/'. The shelf file path
    // below is built from it.
    table.setDatabaseName(
        settings.labelTablePath.left(settings.labelTablePath.lastIndexOf('/') + 1));
    table.setFilter(labels::labelFilter(settings.store, settings.labelFormat));
    table.setFiltered(true);
    table.open();

    ProgressBar bar;
    // Runs for each scan code the import sets: lookup.fill gets the table, the code and the
    // folder's choices with the normal price type.
    table.fieldByName(QStringLiteral("SCANCODE")).setOnValidate([&](labels::LabelField& field) {
        const labels::ItemLookup::Result result = lookup.fill(table, field.asString(), choices);
        if (!result.found) {
            bar.clear();
            out << oneLine(labels::ItemLookup::notFoundMessage(result.searchedCode)) << Qt::endl;
        }
    });

    const QString path = table.databaseName() + QLatin1String(labels::ShelfFile::FileName);
    labels::ShelfFileImport import(table, data, clock);
    import.setDescriptionChoice(settings.descriptionChoice);
    import.setProgress([&](qsizetype done, qsizetype total) {
        // Files of fewer than 100 lines show no bar.
        if (total >= 100)
            bar.show(done, total);
});
try {
    // A missing shelf file gives exit code 1 with a message, not an exception.
    if (import.run(path) == labels::ShelfFileImport::Outcome::FileNotFound) {
        err << "shelvix-tool import: "
            << oneLine(labels::ShelfFileImport::fileNotFoundMessage(path)) << '\n';
        return 1;
    }
} catch (...) {
    // On any failure the bar's line is ended and the count of rows already added is printed before
    // the exception goes on to the caller.
    bar.finish();
    out << "Rows added before the error: " << import.rowsAdded() << Qt::endl;
    throw;
}
bar.finish();
out << "Imported " << import.rowsAdded() << " label rows from " << path << Qt::endl;
return 0;
} // namespace shelvix

} // namespace shelvix
