/*
 * Tests the command that labels items whose prices or offers changed, on every backend and against
 * a fixed day. Each case in a table inserts one item and its level-1 price row into an otherwise
 * empty POS database. The fixture runs the command with fixed options and reads back the label
 * table, the stamp of the last run and the printed list. The tests check which items get a label
 * and that each stored row matches a manual scan of the same code. They also cover since-last
 * runs, the shelf file, a server lost mid-run and rejected argument lists.
 */
#include "tool/ChangesCommand.h"

#include "labels/pos/Clock.h"
#include "labels/pos/ItemLookup.h"
#include "labels/pos/PosMasterData.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "platform/paradox/ParadoxTable.h"
#include "support/PosTestDatabase.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <vector>
#ifdef SHELVIX_TEST_PXLIB
#include "support/PxlibRecords.h"
#endif

namespace shelvix {

namespace {

using Backend = test::PosTestDatabase::Backend;
using Row = std::map<QString, QString>;

// A fixed day keeps the dates in expected reasons from moving: Today is 2030-06-15 and the default
// window starts at 2030-06-14 00:00.
const QDate Today(2030, 6, 15);

// Database timestamps as text; at(-1, "10:00:00") gives "2030-06-14 10:00:00".
QString at(int dayOffset, const char* time = "00:00:00")
{
    return Today.addDays(dayOffset).toString("yyyy-MM-dd") + " " + time;
}

// One item and its price row, and whether a run on Today finds it (since yesterday, offers
// starting today or tomorrow, offers ended in the three days before today, level "1").
struct Case
{
    const char* name;
    // The defaults describe an active item with no change: price equal to old price, both saved 30
    // days ago, and both offers off and over since day -40. A case therefore names only what it
    // changes.
    const char* active = "T";
    const char* level = "1";
    QVariant price = 5.0;
    QVariant oldPrice = 5.0;
    QString saved = at(-30);
    // The offer price that a label shows while offer 1 is in force; offer 2's price is fixed at
    // 2.5 in addItem.
    QVariant offer = 3.0;
    QVariant oldOffer = 3.0;
    QString offerSaved = at(-30);
    const char* flag1 = "F";
    QString from1 = at(-60);
    QString to1 = at(-40);
    const char* flag2 = "F";
    QString from2 = at(-60);
    QString to2 = at(-40);
    // Expected: no label (empty), else the price on it and the offer that gives it (0: none).
    QString labelPrice{};
    // 1 or 2 when the label carries that offer's price; the scan comparison looks the item up with
    // this price type.
    int priceType = 0;
    QString reason{};
};

// Of these 20 cases, 10 expect a label. savedAtTheFirstMomentCounts and savedJustBefore bracket
// the window's start: a save at exactly 2030-06-14 00:00 counts, one second earlier does not.
// offerStartsTomorrow keeps the regular 5 because the offer is not yet in force.
// startAfterMidnightIsTheNextDay expects a start at 08:00 the day before to be reported as a start
// on Today.
const Case Cases[] = {
    {.name = "priceChanged",
     .oldPrice = 4.0,
     .saved = at(-1, "10:00:00"),
     .labelPrice = "5",
     .reason = "price changed"},
    {.name = "sameValueSavedAgain", .saved = at(0, "09:00:00")},
    {.name = "savedAtTheFirstMomentCounts",
     .oldPrice = 4.0,
     .saved = at(-1),
     .labelPrice = "5",
     .reason = "price changed"},
    {.name = "savedJustBefore", .oldPrice = 4.0, .saved = at(-2, "23:59:59")},
    {.name = "noOldPrice",
     .oldPrice = {},
     .saved = at(0),
     .labelPrice = "5",
     .reason = "price changed"},
    {.name = "offerPriceChanged",
     .oldOffer = 3.5,
     .offerSaved = at(0),
     .labelPrice = "5",
     .reason = "offer price changed"},
    {.name = "offerStartsToday",
     .flag1 = "T",
     .from1 = at(0),
     .to1 = at(5),
     .labelPrice = "3",
     .priceType = 1,
     .reason = "offer 1 starts 2030-06-15"},
    {.name = "offerStartsTomorrow",
     .flag1 = "T",
     .from1 = at(1),
     .to1 = at(5),
     .labelPrice = "5",
     .reason = "offer 1 starts 2030-06-16"},
    {.name = "offerStartsOutside", .flag1 = "T", .from1 = at(2), .to1 = at(5)},
    {.name = "startAfterMidnightIsTheNextDay",
     .flag1 = "T",
     .from1 = at(-1, "08:00:00"),
     .to1 = at(5),
     .labelPrice = "3",
     .priceType = 1,
     .reason = "offer 1 starts 2030-06-15"},
    {.name = "offerStartedYesterday", .flag1 = "T", .from1 = at(-1), .to1 = at(5)},
    {.name = "lowerCaseFlagIsOff", .flag1 = "t", .from1 = at(0), .to1 = at(5)},
    {.name = "secondOfferWhenFirstIsOff",
     .flag2 = "T",
     .from2 = at(0),
     .to2 = at(3),
     .labelPrice = "2.5",
     .priceType = 2,
     .reason = "offer 2 starts 2030-06-15"},
    {.name = "secondOfferUnreadWhenFirstIsOn",
     .flag1 = "T",
     .flag2 = "T",
     .from2 = at(0),
     .to2 = at(3)},
    {.name = "offerEndedYesterday",
     .flag1 = "T",
     .from1 = at(-9),
     .to1 = at(-1, "18:00:00"),
     .labelPrice = "5",
     .reason = "offer 1 ended 2030-06-14"},
    {.name = "offerEndedLongAgo", .flag1 = "T", .from1 = at(-9), .to1 = at(-4)},
    {.name = "inactiveItem", .active = "F", .oldPrice = 4.0, .saved = at(0)},
    {.name = "lowerCaseActiveIsInactive", .active = "t", .oldPrice = 4.0, .saved = at(0)},
    {.name = "anotherPriceLevel", .level = "2", .oldPrice = 4.0, .saved = at(0)},
    {.name = "changedTwice",
     .oldPrice = 4.0,
     .saved = at(0),
     .flag1 = "T",
     .from1 = at(0),
     .to1 = at(5),
     .labelPrice = "3",
     .priceType = 1,
     .reason = "price changed; offer 1 starts 2030-06-15"},
};

// Zero-padded two-digit codes in case order: index 0 gives C01 and index 19 gives C20, so the row
// map sorts them as the cases are listed.
QString codeOf(int index)
{
    return QStringLiteral("C%1").arg(index + 1, 2, 10, QLatin1Char('0'));
}

// A program folder (store 0001, label format 2) over a POS database holding only the items
// that a test adds, and an empty label table.
class ChangesFixture
{
public:
    // Zero generated items, so the database holds only what addItem inserts and every label comes
    // from a case.
    explicit ChangesFixture(Backend backend) : db(backend, 0)
    {
        folder = db.programFolder() + "/";
        // Store 0001 is what the stored rows' LOCCODE is checked against, and format 02 is the one
        // the first test labels with.
        platform::IniFile(folder + "Register.ini").writeString("STORE", "DEFAULT_STORE", "0001");
        platform::IniFile general(folder + "Handix.ini");
        general.writeString("GENERAL", "TEMPLATE_FILE_PATH", folder + "Labels");
        general.writeString("GENERAL", "DEFAULT_LABEL", "1");
        platform::IniFile formats(folder + "Shelvix.ini");
        formats.writeString("LABEL_FORMAT", "01", "Small");
        formats.writeString("LABEL_FORMAT", "02", "Shelf edge");
        QDir(folder).mkdir("Labels");
        // The label table must exist before the command writes to it.
        labels::LabelTableLayout::create(tablePath());
    }

    QString tablePath() const { return folder + "Labels/Shelvix.DB"; }

    void addItem(const QString& code, const Case& c)
    {
        // The stock row and its price row share the link id LNK-<code>. The price row's level,
        // prices, dates and flags come from the case, and the second offer's price is always 2.5.
        db.exec("INSERT INTO MAS_STOCK (M_PLUCODE, M_DESC, M_PLULINKID, M_ACTIVE, M_UNITCOST) "
                "VALUES (?, ?, ?, ?, ?)",
                {code, "Item " + code, "LNK-" + code, QString(c.active), 1.25});
        db.exec("INSERT INTO MAS_STOCK_PRICE (M_PLUCODE, M_LINKCODE, M_LEVEL, M_PLULINKID, "
                "M_PRICE, M_PRICE_OLD, M_UPDATE_PRICE, M_DISCPRICE, M_DISCPRICE_OLD, "
                "M_UPDATE_DISCPRICE, M_DATEACTIVE, M_DATEFROM, M_DATETO, M_DATEACTIVE2, "
                "M_DATEFROM2, M_DATETO2, M_DISCPRICE2) "
                "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
                {code, code, QString(c.level), "LNK-" + code, c.price, c.oldPrice, c.saved, c.offer,
                 c.oldOffer, c.offerSaved, QString(c.flag1), c.from1, c.to1, QString(c.flag2),
                 c.from2, c.to2, 2.5});
    }

    // Runs as of Today at 05:30, looking at saves since yesterday 00:00, offers starting within
    // two days and offers that ended within three. 05:30 is the time the stamp then records.
    ChangesCommand::Options options() const
    {
        ChangesCommand::Options o;
        o.programFolder = folder;
        o.since = QDateTime(Today.addDays(-1), QTime(0, 0));
        o.offersStarting = 2;
        o.offersEnded = 3;
        o.today = Today;
        o.now = QDateTime(Today, QTime(5, 30));
        return o;
    }

    // out is cleared for each run but err is not, so err gathers the messages of every run in one
    // fixture. afterPage goes to the command unchanged.
    int run(const ChangesCommand::Options& o, const std::function<void()>& afterPage = {})
    {
        out.clear();
        QTextStream outStream(&out);
        QTextStream errStream(&err);
        return ChangesCommand::run(o, outStream, errStream, afterPage);
    }

    // The stored rows of a label table file, by scan code, each field as text.
    static std::map<QString, Row> rowsOf(const QString& labelFolder, int* count = nullptr)
    {
        labels::LabelTable reader;
        reader.setDatabaseName(labelFolder);
        reader.open();
        std::map<QString, Row> rows;
        // The map keeps one row per scan code, so n, which counts every record read, is what
        // reveals a duplicate.
        int n = 0;
        for (reader.first(); !reader.eof(); reader.next(), ++n) {
            Row row;
            // Calculated fields are left out of the comparison.
            for (const auto& field : reader.fields())
                if (!field->calculated())
                    row[field->fieldName()] = field->asString();
            // A later row with the same SCANCODE replaces the earlier one in the map.
            rows[row["SCANCODE"]] = row;
        }
        if (count)
            *count = n;
        return rows;
    }

    // The label table's records as an independent reader (pxlib) reads them, and as ours does:
    // the same bytes, row for row, when the written table is sound.
    static std::pair<std::vector<QByteArray>, std::vector<QByteArray>>
    recordsBothWays(const QString& path)
    {
        // theirs stays empty in a build without pxlib, where the comparisons that use it are
        // compiled out too.
        std::vector<QByteArray> theirs, ours;
#ifdef SHELVIX_TEST_PXLIB
        theirs = test::readWithPxlib(path).records;
#endif
        platform::ParadoxTable table(path);
        // Each record is copied out at the table's record size, so the bytes compare with pxlib's
        // row for row.
        table.scan([&](platform::ParadoxRowLocation, const char* bytes) {
            ours.emplace_back(bytes, table.recordSize());
        });
        return {theirs, ours};
    }

    QString stamp() const
    {
        // Empty while the stamp file or its key does not exist.
        return platform::IniFile(folder + ChangesCommand::StampFile)
            .readString(ChangesCommand::StampSection, ChangesCommand::StampKey, QString());
    }

    test::PosTestDatabase db;
    QString folder;
    QString out;
    QString err;
};

class ChangesCommandTest : public ::testing::TestWithParam<Backend>
{
};

TEST_P(ChangesCommandTest, LabelsEachChangedItemOnceAsItsScanWouldFillIt)
{
    ChangesFixture f(GetParam());
    // Codes C01 to C20 in case order. The extra row below gives C01 at level 2 a price of 9 over
    // an old 8, saved today.
    for (size_t i = 0; i < std::size(Cases); ++i)
        f.addItem(codeOf(int(i)), Cases[i]);
    // The same item at another level, changed there only, must not change what level 1 shows.
    f.db.exec("INSERT INTO MAS_STOCK_PRICE (M_PLUCODE, M_LINKCODE, M_LEVEL, M_PLULINKID, M_PRICE, "
              "M_PRICE_OLD, M_UPDATE_PRICE) VALUES ('C01', 'C01', '2', 'LNK-C01', 9, 8, ?)",
              {at(0)});

    ChangesCommand::Options options = f.options();
    options.labelFormat = 2;
    options.pageSize = 3; // several pages of every statement
    // 10 of the 20 cases expect a label, so the command must report 10.
    int expected = 0;
    for (const Case& c : Cases)
        expected += c.labelPrice.isEmpty() ? 0 : 1;
    // The return value is the number of labels found.
    EXPECT_EQ(f.run(options), expected);
    EXPECT_TRUE(f.err.isEmpty()) << f.err.toStdString();

    int stored = 0;
    const std::map<QString, Row> rows = ChangesFixture::rowsOf(f.folder + "Labels/", &stored);
    EXPECT_EQ(stored, expected); // one label an item, changed twice or not
#ifdef SHELVIX_TEST_PXLIB
    const auto [theirs, ours] = ChangesFixture::recordsBothWays(f.folder + "Labels/Shelvix.DB");
    // Both readers must see the same rows, byte for byte, and pxlib as many rows as were written.
    EXPECT_EQ(theirs.size(), static_cast<size_t>(expected));
    EXPECT_EQ(theirs, ours) << "pxlib reads other rows than the label table holds";
#endif

    // The scan of each code by PLU code, at the same level and day, with the price type in force.
    QTemporaryDir scanFolder;
    // A second, empty label table in its own folder takes the manual scans, so they never mix with
    // the command's rows.
    labels::LabelTableLayout::create(scanFolder.path() + "/Shelvix.DB");
    labels::LabelTable scans;
    scans.setDatabaseName(scanFolder.path() + "/");
    scans.open();
    labels::PosMasterData data(f.folder);
    data.open();
    labels::Clock clock;
    // The lookup sees the same day as the command.
    clock.setToday(Today);
    labels::ItemLookup lookup(data, clock);

    for (size_t i = 0; i < std::size(Cases); ++i) {
        const Case& c = Cases[i];
        const QString code = codeOf(int(i));
        SCOPED_TRACE(c.name);
        const auto found = rows.find(code);
        // A case without an expected label must have no row at all.
        if (c.labelPrice.isEmpty()) {
            EXPECT_EQ(found, rows.end());
            continue;
        }
        ASSERT_NE(found, rows.end());
        const Row& row = found->second;
        EXPECT_EQ(row.at("PRICE"), c.labelPrice);
        EXPECT_EQ(row.at("LOCCODE"), "0001");
        EXPECT_EQ(row.at("FORMAT"), "2");

        scans.append();
        scans.fieldByName("SCANCODE").setAsString(code);
        // Looks the code up as a PLU code at store 0001, format 2, the case's price type and level
        // 1, the same settings the command used.
        ASSERT_TRUE(
            lookup.fill(scans, code, {labels::ItemLookup::PluCode, "0001", 2, c.priceType, "1"})
                .found);
        scans.post();
        Row scanned;
        for (const auto& field : scans.fields())
            if (!field->calculated())
                scanned[field->fieldName()] = field->asString();
        // The whole stored row, every non-calculated field, must equal the scanned one.
        EXPECT_EQ(row, scanned);
    }

    // The list says the same, and writes nothing.
    options.list = true;
    options.csv = true;
    // The CSV list reports the same count as the writing run.
    EXPECT_EQ(f.run(options), expected);
    EXPECT_TRUE(f.out.startsWith("code,name,old_price,new_price,reason\n"));
    for (size_t i = 0; i < std::size(Cases); ++i) {
        if (Cases[i].labelPrice.isEmpty())
            continue;
        const QString code = codeOf(int(i));
        const QString line = code + ",Item " + code + ",";
        EXPECT_TRUE(f.out.contains(line)) << line.toStdString();
        // Each labelled case's line ends in its label price and reason, such as ",3,offer 1 starts
        // 2030-06-15".
        EXPECT_TRUE(f.out.contains("," + Cases[i].labelPrice + "," + Cases[i].reason + "\n"))
            << Cases[i].name;
    }
    // Old prices: C01 shows its level-1 old price 4, not level 2's 8, and C15 shows the ended
    // offer's 3.
    EXPECT_TRUE(f.out.contains("C01,Item C01,4,5,price changed\n"));
    EXPECT_TRUE(f.out.contains("C15,Item C15,3,5,offer 1 ended 2030-06-14\n"));
    ChangesFixture::rowsOf(f.folder + "Labels/", &stored);
    EXPECT_EQ(stored, expected);
}

TEST_P(ChangesCommandTest, SinceLastStartsFromTheLastRunThatWroteItsLabels)
{
    ChangesFixture f(GetParam());
    // Saved three days ago with a changed price, so only a run whose window reaches back that far
    // sees it.
    Case changed{.name = "changed", .oldPrice = 4.0, .saved = at(-3)};
    f.addItem("A1", changed);
    ChangesCommand::Options options = f.options();
    options.since = {};
    options.offersStarting = options.offersEnded = -1;
    options.sinceLast = true;

    // No earlier run recorded: an error, nothing written.
    EXPECT_THROW(f.run(options), platform::AppError);
    // The refused run leaves no stamp either.
    EXPECT_TRUE(f.stamp().isEmpty());

    ChangesCommand::Options first = f.options();
    // Five days back reaches A1. The run's now, 05:30 on Today, becomes the stamp.
    first.since = QDateTime(Today.addDays(-5), QTime(0, 0));
    EXPECT_EQ(f.run(first), 1);
    EXPECT_EQ(f.stamp(), at(0, "05:30:00"));

    // A change after that run; the next run is refused its write and leaves all as it was.
    changed.saved = at(0, "07:00:00");
    // A2 is saved at 07:00, after the 05:30 stamp, so it is the only item a since-last run should
    // find new.
    f.addItem("A2", changed);
    // Owner and group may only read, so writing the label table fails.
    QFile::setPermissions(f.tablePath(), QFile::ReadOwner | QFile::ReadGroup);
    // A different now, so a stamp written by the failed run would show.
    options.now = QDateTime(Today, QTime(9, 0));
    try {
        f.run(options);
        FAIL() << "wrote to a read-only label table";
    } catch (const platform::WriteError& error) {
        EXPECT_TRUE(error.message().startsWith("Unable to write to ")) << error.what();
    }
    // Write access comes back for the runs below.
    QFile::setPermissions(f.tablePath(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    EXPECT_EQ(f.stamp(), at(0, "05:30:00"));
    int stored = 0;
    ChangesFixture::rowsOf(f.folder + "Labels/", &stored);
    // Only A1's row from the first run.
    EXPECT_EQ(stored, 1);

    // The next run picks the change up, once.
    options.now = QDateTime(Today, QTime(10, 0));
    // Since 05:30 only A2 counts, because A1 was saved before the stamp.
    EXPECT_EQ(f.run(options), 1);
    EXPECT_EQ(f.stamp(), at(0, "10:00:00"));
    const auto rows = ChangesFixture::rowsOf(f.folder + "Labels/", &stored);
    EXPECT_EQ(stored, 2);
    EXPECT_TRUE(rows.count("A2"));
    options.now = QDateTime(Today, QTime(11, 0));
    // Nothing was saved after 10:00, so nothing is labelled.
    EXPECT_EQ(f.run(options), 0);
    ChangesFixture::rowsOf(f.folder + "Labels/", &stored);
    EXPECT_EQ(stored, 2);
}

TEST_P(ChangesCommandTest, WritesTheShelfFileLinesForTheImport)
{
    ChangesFixture f(GetParam());
    // S1 has a price change and S2 an offer that starts today.
    f.addItem("S1", {.name = "s1", .oldPrice = 4.0, .saved = at(0)});
    f.addItem("S2", {.name = "s2", .flag1 = "T", .from1 = at(0), .to1 = at(3)});
    ChangesCommand::Options options = f.options();
    options.shelfFile = f.folder + "Labels/Shelf.TXT";
    // The lines take this store rather than the 0001 in the folder's settings.
    options.store = "0042";
    EXPECT_EQ(f.run(options), 2);
    QFile shelf(options.shelfFile);
    ASSERT_TRUE(shelf.open(QIODevice::ReadOnly));
    // Fixed-width lines with CRLF ends, each starting with the store 0042 and naming one item's
    // code.
    EXPECT_EQ(shelf.readAll(), QByteArray("0042  2     S1                       1\r\n"
                                          "0042  2     S2                       1\r\n"));
    // Starting at -1 proves that rowsOf set the count.
    int stored = -1;
    ChangesFixture::rowsOf(f.folder + "Labels/", &stored);
    // With a shelf file the label table gets no rows, yet the stamp still moves to the run's now.
    EXPECT_EQ(stored, 0);
    EXPECT_EQ(f.stamp(), at(0, "05:30:00"));
}

// Runs each test above on all three backends, named by backendName.
INSTANTIATE_TEST_SUITE_P(Backends, ChangesCommandTest,
                         ::testing::ValuesIn(test::PosTestDatabase::All), [](const auto& info) {
                             return test::PosTestDatabase::backendName(info.param);
                         });

class ChangesServerTest : public ::testing::TestWithParam<Backend>
{
};

// The server goes away between two pages: the run fails, and neither the table nor the moment of
// the last run has moved.
TEST_P(ChangesServerTest, AServerLostMidRunLeavesNothingHalfWritten)
{
    ChangesFixture f(GetParam());
    // A first run labels D0 to D4 and sets the stamp.
    for (int n = 0; n < 5; ++n)
        f.addItem(QStringLiteral("D%1").arg(n), {.name = "d", .oldPrice = 4.0, .saved = at(0)});
    f.run(f.options());
    const QString stamp = f.stamp();
    // Seven more items. The next run again sees all twelve saved today, and with a page size of 2
    // it spans several pages.
    for (int n = 5; n < 12; ++n)
        f.addItem(QStringLiteral("D%1").arg(n), {.name = "d", .oldPrice = 4.0, .saved = at(0)});

    ChangesCommand::Options options = f.options();
    options.now = QDateTime(Today, QTime(23, 0));
    options.pageSize = 2;
    const test::PosTestDatabase& db = f.db;
    const bool postgres = db.backend() == Backend::PostgreSQL;
    bool dropped = false;
    // Called after each page. The flag makes only the first call act, so the connection is lost
    // between the first page and the second.
    const auto dropServer = [&] {
        if (dropped)
            return;
        dropped = true;
        // No new sessions of the program's user, and the open one is ended.
        if (postgres) {
            db.execAsServerAdmin(
                QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS false").arg(db.databaseName()));
            db.execAsServerAdmin(QStringLiteral("SELECT pg_terminate_backend(pid) FROM "
                                                "pg_stat_activity WHERE datname = '%1'")
                                     .arg(db.databaseName()));
        } else {
            // MariaDB locks the owner account so it cannot reconnect, then kills its open
            // connections.
            db.execAsServerAdmin("ALTER USER 'KZTDBA'@'127.0.0.1' ACCOUNT LOCK");
            db.execAsServerAdmin("KILL CONNECTION USER 'KZTDBA'");
        }
    };
    EXPECT_THROW(f.run(options, dropServer), platform::DatabaseError);
    EXPECT_TRUE(dropped);
    // Connections are allowed again so that the database and the account can be used after the
    // test.
    if (postgres)
        db.execAsServerAdmin(
            QStringLiteral("ALTER DATABASE %1 ALLOW_CONNECTIONS true").arg(db.databaseName()));
    else
        db.execAsServerAdmin("ALTER USER 'KZTDBA'@'127.0.0.1' ACCOUNT UNLOCK");

    int stored = 0;
    ChangesFixture::rowsOf(f.folder + "Labels/", &stored);
    // Only the first run's five rows remain: nothing from the second run reached the table, and
    // the stamp is still the first run's.
    EXPECT_EQ(stored, 5);
    EXPECT_EQ(f.stamp(), stamp);
}

// Servers only, since SQLite has no server to lose.
INSTANTIATE_TEST_SUITE_P(Servers, ChangesServerTest,
                         ::testing::ValuesIn(test::PosTestDatabase::Servers), [](const auto& info) {
                             return test::PosTestDatabase::backendName(info.param);
                         });

TEST(ChangesCommandOptions, RefusesContradictions)
{
    // Each list must be refused with exit code 2. The lists are: no arguments, an impossible date
    // (30 February), --since with --since-last, --csv without --list, --list with a shelf file, a
    // zero --offers-starting, a format that is not a number, and an unknown option.
    const QStringList bad[] = {
        {},
        {"DIR", "--since", "2030-02-30"},
        {"DIR", "--since", "2030-01-01", "--since-last"},
        {"DIR", "--csv"},
        {"DIR", "--list", "--shelf-file", "x"},
        {"DIR", "--offers-starting", "0"},
        {"DIR", "--format", "x"},
        {"DIR", "--what"},
    };
    for (const QStringList& arguments : bad)
        EXPECT_EQ(ChangesCommand::runCommand(arguments), 2) << arguments.join(' ').toStdString();
}

} // namespace

} // namespace shelvix
