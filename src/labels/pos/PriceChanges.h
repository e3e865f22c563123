#pragma once

#include "platform/data/SqlConnection.h"
#include "platform/data/SqlTable.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <functional>

namespace shelvix::labels {

// The items whose shelf labels are out of date at one price level, found in the POS database:
// normal or offer prices saved since a moment with a value other than the one they replaced
// (M_UPDATE_PRICE with M_PRICE_OLD, M_UPDATE_DISCPRICE with M_DISCPRICE_OLD), and offers that
// start or have just ended. Only active items (M_ACTIVE "T") count.
//
// Offers are read as the shelf-file import reads them: the first offer when M_DATEACTIVE is "T",
// else the second when M_DATEACTIVE2 is "T" (exactly "T" both); an offer is in force on a day when
// its first moment is at or before that day's midnight and its last at or after it. So an offer
// starts on the first day whose midnight it covers and ends after the last.
//
// The search is two passes. First, for each kind of change selected, one statement per page asks
// for the link ids of the price rows at the level whose stamp or offer day lies in range (a range
// on one column, which its index serves), walked by link id; the union is kept in memory (a few
// bytes an item changed, nothing per item of the stock master). Then the items and price rows of
// those link ids are read a page at a time and every condition is checked on them here, so what
// counts as a change is decided in one place whatever the server's collation or date handling.
// On MariaDB and MySQL, which read table pages from the disk only as a statement reaches them,
// the next page's rows are read ahead on connections of their own (SqlReadAhead) meanwhile.
//
// Dates and codes are only ever bound values.
class PriceChanges
{
public:
    enum Reason
    {
        PriceChanged = 1,
        OfferPriceChanged = 2,
        OfferStarts = 4,
        OfferEnded = 8,
    };

    struct Selection
    {
        QDateTime since;        // normal and offer prices saved at or after it; invalid: not asked
        int offersStarting = 0; // offers starting today or in the N-1 days after; 0: not asked
        int offersEnded = 0;    // offers whose last day was one of the N days before today
        QString priceLevel;     // M_LEVEL, compared exactly
        QDate today;            // the day the windows count from
        QDate forDate;          // the day the labels are for: the offer in force then prices them
    };

    struct Change
    {
        QString linkId;
        QString pluCode;
        QString name;
        int reasons = 0;
        int priceType = 0; // ItemLookup::PriceType in force on the label's day
        QString oldPrice;  // the price before the change that selected the item
        QString newPrice;  // the price the label carries
        QString reasonText;
    };

    // Called with each page of changes, in link-id order.
    using Visitor = std::function<void(const QList<Change>& page)>;

    static constexpr int DefaultPageSize = 500;
    // The connections that read the next page ahead where that pays (see SqlReadAhead).
    static constexpr int PriceReaders = 1;
    static constexpr int ItemReaders = 2;

    explicit PriceChanges(platform::SqlConnection& connection);
    ~PriceChanges();
    PriceChanges(const PriceChanges&) = delete;
    PriceChanges& operator=(const PriceChanges&) = delete;

    // Rows a statement returns at most, and items checked together.
    void setPageSize(int rows) { m_pageSize = std::max(1, rows); }

    // Finds the changes; throws DatabaseError when the database fails.
    void find(const Selection& selection, const Visitor& visit);

    // The number of statements the last find sent (for the benchmark and the tests).
    int statements() const { return m_statements; }

private:
    struct Probe
    {
        const char* column;
        QDateTime from;  // inclusive
        QDateTime until; // exclusive; invalid: open
    };

    QStringList candidates(const Selection& selection);
    void addProbe(const Probe& probe, const QString& level, QSet<QString>& found);
    bool check(const Selection& selection, Change& change);

    platform::SqlConnection& m_connection;
    platform::SqlTable m_items;
    platform::SqlTable m_prices;
    int m_pageSize = DefaultPageSize;
    int m_statements = 0;
};

} // namespace shelvix::labels
