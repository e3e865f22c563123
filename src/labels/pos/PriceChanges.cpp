#include "labels/pos/PriceChanges.h"

#include "labels/pos/ItemLookup.h"
#include "labels/pos/PosTableFields.h"
#include "labels/table/LabelText.h"
#include "platform/data/SqlReadAhead.h"

#include <QSet>
#include <QSqlQuery>
#include <algorithm>
#include <memory>
#include <vector>

namespace shelvix::labels {

namespace {

const QString LinkId = QStringLiteral("M_PLULINKID");
const QString On = QStringLiteral("T");

// Date-times are bound as text in the form every server compares with its date columns
// (SQLite keeps them as this text).
QString sqlDateTime(const QDateTime& moment)
{
    return moment.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QDateTime midnight(const QDate& day)
{
    return QDateTime(day, QTime(0, 0));
}

// The zero date an empty date field reads as.
bool isZero(const QDateTime& moment)
{
    return moment.date() == QDate(1899, 12, 30);
}

// One offer's window as the import reads it.
struct Window
{
    QDateTime first;
    QDateTime last;

    bool inForceOn(const QDate& day) const
    {
        return first <= midnight(day) && midnight(day) <= last;
    }
    // The first day whose midnight the window covers; invalid for an empty first moment, which
    // has always been reached.
    QDate startDay() const
    {
        if (isZero(first))
            return {};
        return first.time() == QTime(0, 0) ? first.date() : first.date().addDays(1);
    }
    // The last day in force; invalid for an empty last moment, which is never reached.
    QDate endDay() const { return isZero(last) ? QDate() : last.date(); }
};

QString formatDay(const QDate& day)
{
    return day.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

PriceChanges::PriceChanges(platform::SqlConnection& connection)
    : m_connection(connection), m_items(connection, QStringLiteral("tblChangedItems"),
                                        QStringLiteral("MAS_STOCK"), PosTableFields::stock()),
      m_prices(connection, QStringLiteral("tblChangedPrices"), QStringLiteral("MAS_STOCK_PRICE"),
               PosTableFields::stockPrice())
{
    m_items.setFetchedFields({LinkId, QStringLiteral("M_PLUCODE"), QStringLiteral("M_DESC"),
                              QStringLiteral("M_ACTIVE")});
    QStringList prices = PosTableFields::stockPriceFieldsRead();
    prices << QStringLiteral("M_UPDATE_PRICE") << QStringLiteral("M_PRICE_OLD")
           << QStringLiteral("M_UPDATE_DISCPRICE") << QStringLiteral("M_DISCPRICE_OLD");
    m_prices.setFetchedFields(prices);
}

PriceChanges::~PriceChanges() = default;

void PriceChanges::find(const Selection& selection, const Visitor& visit)
{
    m_statements = 0;
    m_items.open();
    m_prices.open();
    const QStringList linkIds = candidates(selection);

    // Where the server reads its pages from the disk as statements reach them, the items and
    // price rows of the next page are read on connections of their own while the visitor labels
    // this one, so that this connection's reads of them (and the label lookup's after it) find
    // them in the server's memory. Nothing read there is used.
    std::vector<std::unique_ptr<platform::SqlReadAhead>> pricesAhead;
    std::vector<std::unique_ptr<platform::SqlReadAhead>> itemsAhead;
    if (platform::SqlReadAhead::pays(m_connection) && linkIds.size() > m_pageSize) {
        // The server waits for the disk on each connection in turn but for several at once:
        // each page's price rows on PriceReaders connections, its items (which cost two reads
        // each: the row's page, and the next one that a search by PLU code looks at) on
        // ItemReaders. More connections than these wait for the same disk.
        for (int i = 0; i < PriceReaders; ++i)
            pricesAhead.push_back(std::make_unique<platform::SqlReadAhead>(m_connection));
        for (int i = 0; i < ItemReaders; ++i)
            itemsAhead.push_back(std::make_unique<platform::SqlReadAhead>(m_connection));
    }
    const auto inList = [](qsizetype values) {
        QStringList placeholders;
        placeholders.fill(QStringLiteral("?"), values);
        return placeholders.join(QStringLiteral(", "));
    };
    // The slice in as many parts as there are readers, and each part to its reader.
    const auto share = [](const QStringList& slice, const auto& readers, const auto& request) {
        const qsizetype part =
            (slice.size() + qsizetype(readers.size()) - 1) / qsizetype(readers.size());
        for (size_t i = 0; i < readers.size() && qsizetype(i) * part < slice.size(); ++i)
            request(*readers[i], slice.mid(qsizetype(i) * part, part));
    };
    const QString pricesSql = m_connection.withServerTableNames(
        QStringLiteral("SELECT M_LEVEL FROM MAS_STOCK_PRICE WHERE M_PLULINKID IN (%1)"));
    // The PLU codes from the link-id index alone, then the items by PLU code as the label lookup
    // reads them (a column outside the key, so that the server reads the rows).
    const QString codesSql = m_connection.withServerTableNames(
        QStringLiteral("SELECT M_PLUCODE FROM MAS_STOCK WHERE M_PLULINKID IN (%1)"));
    const QString itemsSql = m_connection.withServerTableNames(
        QStringLiteral("SELECT M_DESC FROM MAS_STOCK WHERE M_PLUCODE IN (%1)"));
    const auto readAhead = [&](const QStringList& slice) {
        share(slice, pricesAhead, [&](platform::SqlReadAhead& reader, const QStringList& part) {
            reader.request(pricesSql.arg(inList(part.size())), part);
        });
        share(slice, itemsAhead, [&](platform::SqlReadAhead& reader, const QStringList& part) {
            reader.request(codesSql.arg(inList(part.size())), part, itemsSql);
        });
    };

    // The first page's rows too, beside this connection's reads of them.
    if (!pricesAhead.empty())
        readAhead(linkIds.mid(0, m_pageSize));
    for (qsizetype from = 0; from < linkIds.size(); from += m_pageSize) {
        const QStringList slice = linkIds.mid(from, m_pageSize);
        m_items.prefetch(LinkId, slice);
        m_prices.prefetch(LinkId, slice);
        m_statements += 2;
        QList<Change> page;
        for (const QString& linkId : slice) {
            Change change;
            change.linkId = linkId;
            if (check(selection, change))
                page.append(change);
        }
        m_items.forgetPrefetched();
        m_prices.forgetPrefetched();
        // Not before: the server's memory need not hold two pages' rows while the visitor reads
        // this page's again.
        if (!pricesAhead.empty() && from + m_pageSize < linkIds.size())
            readAhead(linkIds.mid(from + m_pageSize, m_pageSize));
        if (!page.isEmpty())
            visit(page);
    }
}

QStringList PriceChanges::candidates(const Selection& selection)
{
    QList<Probe> probes;
    if (selection.since.isValid()) {
        probes.append({"M_UPDATE_PRICE", selection.since, {}});
        probes.append({"M_UPDATE_DISCPRICE", selection.since, {}});
    }
    if (selection.offersStarting > 0) {
        // A start on day D is a first moment after the midnight before D, up to D's midnight.
        const QDateTime from = midnight(selection.today.addDays(-1));
        const QDateTime until = midnight(selection.today.addDays(selection.offersStarting));
        probes.append({"M_DATEFROM", from, until});
        probes.append({"M_DATEFROM2", from, until});
    }
    if (selection.offersEnded > 0) {
        const QDateTime from = midnight(selection.today.addDays(-selection.offersEnded));
        const QDateTime until = midnight(selection.today);
        probes.append({"M_DATETO", from, until});
        probes.append({"M_DATETO2", from, until});
    }
    QSet<QString> found;
    for (const Probe& probe : std::as_const(probes))
        addProbe(probe, selection.priceLevel, found);
    QStringList linkIds(found.begin(), found.end());
    std::sort(linkIds.begin(), linkIds.end());
    return linkIds;
}

void PriceChanges::addProbe(const Probe& probe, const QString& level, QSet<QString>& found)
{
    const platform::SqlDialect& dialect = m_connection.dialect();
    const QString column = QStringLiteral("p.") + QLatin1String(probe.column);
    const QString key = dialect.codeOrder(QStringLiteral("p.M_PLULINKID"));
    int levelPlaceholders = 0;
    const QString levelMatch = dialect.exactMatch(QStringLiteral("p.M_LEVEL"), levelPlaceholders);
    QString where = QStringLiteral("%1 AND %2 >= ?").arg(levelMatch, column);
    QStringList values(levelPlaceholders, level);
    values.append(sqlDateTime(probe.from));
    if (probe.until.isValid()) {
        where += QStringLiteral(" AND %1 < ?").arg(column);
        values.append(sqlDateTime(probe.until));
    }
    const QString base = m_connection.withServerTableNames(
        QStringLiteral("SELECT p.M_PLULINKID FROM MAS_STOCK_PRICE p WHERE %1").arg(where));

    // Walked by link id, a page a statement; a server without LIMIT streams it in one.
    const bool paged = dialect.supportsLimit();
    QString after;
    for (bool more = true; more;) {
        QString sql = base;
        QStringList bound = values;
        if (!after.isNull()) {
            sql += QStringLiteral(" AND %1 > ?").arg(key);
            bound.append(after);
        }
        sql += QStringLiteral(" ORDER BY %1").arg(key);
        if (paged)
            sql += dialect.limit(m_pageSize);
        int rows = 0;
        m_connection.select(QStringLiteral("tblChangedPrices"), sql, bound, [&](QSqlQuery& query) {
            rows = 0;
            while (query.next()) {
                const QString linkId = query.value(0).toString();
                ++rows;
                after = linkId;
                if (!LabelText::trimmed(linkId).isEmpty())
                    found.insert(linkId);
            }
        });
        ++m_statements;
        more = paged && rows == m_pageSize;
    }
}

bool PriceChanges::check(const Selection& selection, Change& change)
{
    if (!m_items.locate(LinkId, change.linkId) ||
        m_items.fieldAsText(QStringLiteral("M_ACTIVE")) != On)
        return false;
    if (!m_prices.locate(LinkId, change.linkId, QStringLiteral("M_LEVEL"), selection.priceLevel))
        return false;
    const auto text = [this](const char* field) {
        return m_prices.fieldAsText(QLatin1String(field));
    };
    const auto moment = [this](const char* field) {
        return m_prices.fieldAsDateTime(QLatin1String(field));
    };

    // The offer the import would read, if any.
    int offer = 0;
    if (text("M_DATEACTIVE") == On)
        offer = 1;
    else if (text("M_DATEACTIVE2") == On)
        offer = 2;
    const Window window = offer == 1   ? Window{moment("M_DATEFROM"), moment("M_DATETO")}
                          : offer == 2 ? Window{moment("M_DATEFROM2"), moment("M_DATETO2")}
                                       : Window{};
    const char* offerPrice = offer == 1 ? "M_DISCPRICE" : "M_DISCPRICE2";

    QStringList reasons;
    QString oldPrice;
    const auto add = [&](Reason reason, const QString& why, const QString& before) {
        if (change.reasons == 0)
            oldPrice = before;
        change.reasons |= reason;
        reasons.append(why);
    };
    if (selection.since.isValid()) {
        if (moment("M_UPDATE_PRICE") >= selection.since && text("M_PRICE") != text("M_PRICE_OLD"))
            add(PriceChanged, QStringLiteral("price changed"), text("M_PRICE_OLD"));
        if (moment("M_UPDATE_DISCPRICE") >= selection.since &&
            text("M_DISCPRICE") != text("M_DISCPRICE_OLD"))
            add(OfferPriceChanged, QStringLiteral("offer price changed"), text("M_DISCPRICE_OLD"));
    }
    if (offer != 0 && selection.offersStarting > 0) {
        const QDate start = window.startDay();
        if (start.isValid() && start >= selection.today &&
            start < selection.today.addDays(selection.offersStarting) && window.inForceOn(start))
            add(OfferStarts, QStringLiteral("offer %1 starts %2").arg(offer).arg(formatDay(start)),
                text("M_PRICE"));
    }
    if (offer != 0 && selection.offersEnded > 0) {
        const QDate end = window.endDay();
        if (end.isValid() && end < selection.today &&
            end >= selection.today.addDays(-selection.offersEnded) && window.inForceOn(end))
            add(OfferEnded, QStringLiteral("offer %1 ended %2").arg(offer).arg(formatDay(end)),
                text(offerPrice));
    }
    if (change.reasons == 0)
        return false;

    change.pluCode = m_items.fieldAsText(QStringLiteral("M_PLUCODE"));
    change.name = m_items.fieldAsText(QStringLiteral("M_DESC"));
    change.oldPrice = oldPrice;
    change.reasonText = reasons.join(QStringLiteral("; "));
    if (offer != 0 && window.inForceOn(selection.forDate)) {
        change.priceType = offer == 1 ? ItemLookup::OfferPrice1 : ItemLookup::OfferPrice2;
        change.newPrice = text(offerPrice);
    } else {
        change.priceType = ItemLookup::NormalPrice;
        change.newPrice = text("M_PRICE");
    }
    return true;
}

} // namespace shelvix::labels
