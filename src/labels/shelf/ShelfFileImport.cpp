/*
 * Replaces every row of the label table with the rows Shelf.TXT asks for. run reads and parses the
 * whole file first, then switches the filter off, empties the table and appends rows inside one
 * sync group. Each request line adds as many rows as its count, through addRow. Before each block
 * of PrefetchLines lines, prefetchItems loads that block's items. addRow looks the code up in
 * tblPLU and copies item fields or fills defaults, and writePrice takes the price from tblPLUPrice
 * using today's date from the clock. The before-insert handler and the filter are put back on both
 * the normal and the error path.
 */
#include "labels/shelf/ShelfFileImport.h"

#include "labels/pos/Clock.h"
#include "labels/pos/PosMasterData.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelText.h"
#include "platform/errors/StrictInteger.h"

#include <QFileInfo>
#include <QScopeGuard>

namespace shelvix::labels {

namespace {

// Goes through setAsString, so a number field parses the text (or throws ConversionError) and an
// empty text empties the field.
void set(LabelTable& table, const char* field, const QString& text)
{
    table.fieldByName(QLatin1String(field)).setAsString(text);
}

// Maps the description choice to the tblPLU column copied into NAME; any other choice gives
// nullptr, and addRow then leaves NAME alone.
const char* descriptionField(int choice)
{
    switch (choice) {
    case 0:
        return "M_DESC";
    case 1:
        return "M_SHORTDESC";
    case 2:
        return "M_ODESC";
    default:
        return nullptr;
    }
}

// Pairs a label-table field with the tblPLU column it is copied from for a found item.
struct Copy
{
    const char* label;
    const char* stock;
};

// PRICE is not in this list because writePrice sets it from tblPLUPrice.
constexpr Copy ItemFields[] = {
    {"UNIT", "M_STOCKPACK"},
    {"COST", "M_UNITCOST"},
    {"ORDER_QTY", "M_ORDQTY"},
    {"MIN_LEVEL", "M_MINLEVEL"},
    {"NORM_LEVEL", "M_NORMLEVEL"},
    {"GROUP", "M_GROUP"},
    {"DEPARTMENT", "M_DEPARTMENT"},
    {"CATEGORY", "M_CATEGORY"},
    {"BRAND", "M_BRAND"},
    {"COLOR", "M_COLOR"},
    {"SIZE", "M_SIZE"},
};

} // namespace

ShelfFileImport::ShelfFileImport(LabelTable& table, PosMasterData& data, const Clock& clock)
    : m_table(table), m_data(data), m_clock(clock)
{
}

QString ShelfFileImport::fileNotFoundMessage(const QString& path)
{
    return QStringLiteral("File Not Found!\n\r\n\r") + path;
}

ShelfFileImport::Outcome ShelfFileImport::run(const QString& path)
{
    // Reset before any early return, so a FileNotFound or a read error reports zero rows added.
    m_rowsAdded = 0;
    // Only a regular file is a shelf file: a folder or a device of that name is no file to find.
    if (!QFileInfo(path).isFile())
        return Outcome::FileNotFound;
    // Read before anything is removed, so that a file that cannot be read costs no rows.
    QList<ShelfFile::Request> requests;
    for (const QString& line : ShelfFile::splitLines(ShelfFile::read(path)))
        requests.append(ShelfFile::parse(line));

    // Kept so the handler can be put back; detached records whether it was taken off, so the
    // restore runs only then.
    const LabelTable::Handler beforeInsert = m_table.beforeInsert();
    bool detached = false;
    // The grid is brought up to date once at the end rather than after every row.
    m_table.disableControls();
    // These guards run on every exit after this point, thrown or not, and only after endSyncGroup:
    // prefetched items are forgotten first, then controls are enabled.
    const auto controlsBack = qScopeGuard([this] { m_table.enableControls(); });
    const auto forgetItems = qScopeGuard([this] { m_data.forgetPrefetched(); });
    // Every path below ends this group exactly once, in the catch block or after it.
    m_table.beginSyncGroup();
    try {
        // With the filter off the delete loop reaches the rows of every store and format, not only
        // the visible slice.
        m_table.setFiltered(false);
        m_table.first();
        while (!m_table.isEmpty())
            m_table.remove();
        m_table.refresh();

        if (!requests.isEmpty()) {
            // Detached only when there is something to add, so an empty file leaves the table
            // empty and the handler untouched.
            m_table.setBeforeInsert({});
            detached = true;
            for (qsizetype i = 0; i < requests.size(); ++i) {
                if (i % PrefetchLines == 0)
                    prefetchItems(requests, i);
                const ShelfFile::Request& request = requests.at(i);
                // A count that is not a whole number throws here, and the rows of earlier lines
                // stay; a count of 0 or below adds no row.
                const int count = platform::toIntegerStrict(request.count);
                for (int n = 0; n < count; ++n)
                    addRow(request);
                // Progress counts lines, not rows, so total is the number of lines in the file.
                if (m_progress)
                    m_progress(i + 1, requests.size());
            }
        }
    } catch (...) {
        // A row left half built is dropped; the table gets its handler and filter back.
        if (m_table.active() && m_table.state() == LabelTable::State::Insert)
            m_table.cancel();
        // The handler goes back only if it was taken off above.
        if (detached)
            m_table.setBeforeInsert(beforeInsert);
        // The filter is set again only while the table is still open.
        if (m_table.active())
            m_table.setFiltered(true);
        // Closes the group opened above, then rethrows the same exception.
        m_table.endSyncGroup();
        throw;
    }
    // The normal path repeats the restores of the catch block.
    if (detached)
        m_table.setBeforeInsert(beforeInsert);
    m_table.setFiltered(true);
    m_table.endSyncGroup();
    return Outcome::Imported;
}

// Collects the codes of lines from to from+PrefetchLines−1, clipped at the end of the list, and
// drops the previous block's items before reading these.
void ShelfFileImport::prefetchItems(const QList<ShelfFile::Request>& requests, qsizetype from)
{
    QStringList codes;
    for (qsizetype i = from; i < std::min(requests.size(), from + PrefetchLines); ++i)
        codes.append(requests.at(i).code);
    m_data.forgetPrefetched();
    m_data.prefetchItems(codes);
}

void ShelfFileImport::addRow(const ShelfFile::Request& request)
{
    platform::SqlTable& plu = m_data.tblPLU;

    // Each row stands for one label, so QTY is always 1 and a count of 3 gives three rows; setting
    // SCANCODE runs that field's validation.
    m_table.append();
    set(m_table, "LOCCODE", request.store);
    set(m_table, "FORMAT", request.format);
    set(m_table, "SCANCODE", request.code);
    set(m_table, "QTY", QStringLiteral("1"));

    QString linkId;
    // Tries the keys in order and stops at the first located record whose link id is not blank; a
    // key that is not found leaves linkId as it was.
    for (const char* key : {"M_PLUCODE", "M_BARCODE", "M_ALU"}) {
        if (plu.locate(QLatin1String(key), request.code))
            linkId = plu.fieldAsText(QStringLiteral("M_PLULINKID"));
        if (!LabelText::trimmed(linkId).isEmpty())
            break;
    }

    // An item not found gets "<Not Found>", empty text fields and 0 for the numbers and the price.
    if (LabelText::trimmed(linkId).isEmpty()) {
        set(m_table, "NAME", QStringLiteral("<Not Found>"));
        for (const char* field :
             {"UNIT", "GROUP", "DEPARTMENT", "CATEGORY", "BRAND", "COLOR", "SIZE"})
            set(m_table, field, QString());
        for (const char* field : {"COST", "ORDER_QTY", "MIN_LEVEL", "NORM_LEVEL", "PRICE"})
            set(m_table, field, QStringLiteral("0"));
    } else {
        // NAME is copied only for a choice of 0, 1 or 2.
        if (const char* description = descriptionField(m_descriptionChoice))
            set(m_table, "NAME", plu.fieldAsText(QLatin1String(description)));
        for (const Copy& copy : ItemFields)
            set(m_table, copy.label, plu.fieldAsText(QLatin1String(copy.stock)));
        writePrice(linkId);
    }
    // rowsAdded counts only rows whose post returned.
    m_table.post();
    ++m_rowsAdded;
}

// Both ends are inclusive against today at 00:00: a window from today 00:00 passes, and so does
// one ending at today 00:00, but one ending yesterday fails.
bool ShelfFileImport::inWindow(const char* from, const char* to) const
{
    const platform::SqlTable& prices = m_data.tblPLUPrice;
    const QDateTime first = prices.fieldAsDateTime(QLatin1String(from));
    const QDateTime last = prices.fieldAsDateTime(QLatin1String(to));
    return first <= QDateTime(m_clock.today(), QTime(0, 0)) &&
           QDateTime(m_clock.today(), QTime(0, 0)) <= last;
}

// Without a price record the price is 0. The first offer is checked before the second, and the
// regular M_PRICE is used only when neither offer's flag is "T".
void ShelfFileImport::writePrice(const QString& linkId)
{
    platform::SqlTable& prices = m_data.tblPLUPrice;
    if (!prices.locate(QStringLiteral("M_PLULINKID"), linkId)) {
        set(m_table, "PRICE", QStringLiteral("0"));
        return;
    }
    const QString on = QStringLiteral("T");
    if (prices.fieldAsText(QStringLiteral("M_DATEACTIVE")) == on) {
        if (inWindow("M_DATEFROM", "M_DATETO"))
            set(m_table, "PRICE", prices.fieldAsText(QStringLiteral("M_DISCPRICE")));
    } else if (prices.fieldAsText(QStringLiteral("M_DATEACTIVE2")) == on) {
        if (inWindow("M_DATEFROM2", "M_DATETO2"))
            set(m_table, "PRICE", prices.fieldAsText(QStringLiteral("M_DISCPRICE2")));
    } else {
        set(m_table, "PRICE", prices.fieldAsText(QStringLiteral("M_PRICE")));
    }
}

} // namespace shelvix::labels
