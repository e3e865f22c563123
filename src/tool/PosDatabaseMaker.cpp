/*
 * Builds a POS test database in three steps. createSchema makes the four master tables from the
 * labels' field definitions, writeItems fills them through one RowWriter per table, and
 * createIndexes adds the lookup indexes, all inside the one transaction that make opens and
 * commits before it analyses the tables. Every row comes from the item number n and the given day
 * alone, so the same n gives the same codes, prices and offers in each database made. makeSqlite
 * and the two server entry points differ only in how they open the connection. withConnection
 * registers a uniquely named Qt connection for the work and removes it again, also when the work
 * throws.
 */
#include "tool/PosDatabaseMaker.h"

#include "labels/pos/PosTableFields.h"
#include "platform/data/SqlDialect.h"
#include "platform/errors/AppError.h"
#include "report/barcode/Ean13Encoder.h"

#include <QAtomicInt>
#include <QFile>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariantList>
#include <memory>

namespace shelvix {

namespace PosDatabaseMaker {

namespace {

// The SQL the servers differ in, as the program's own connections name them.
using Dialect = platform::SqlDialect::Kind;

// One MAS_PRICELEVEL row, given to levels.add positionally, so its three members must match the
// count and order of PosTableFields::priceLevel().
struct LevelRow
{
    const char* code;
    const char* name;
    const char* otherName;
};

// Inserted out of code order: the program lists them by M_CODE.
constexpr LevelRow Levels[] = {{"STAFF", "Staff", "Personnel"},
                               {"3", "Wholesale", "Grossiste"},
                               {"1", "Retail", "Détail"},
                               {"2", "Member", "Adhérent"}};

// Item n takes Names[n % 12], decoded as UTF-8, so item 12 gets the first name again; stockRow
// cuts each name to 20 characters for the short description.
const char* const Names[] = {"Café Crème 250g", "Jalapeño Salsa",       "Müsli Crunchy",
                             "Smørrebrød Mix",  "Crème Brûlée Dessert", "Gruyère Cheese",
                             "Garlic Bread",    "Orange Juice 1L",      "Paper Towels 6pk",
                             "Łódź Pierogi",    "Çay Black Tea",        "Señorita Tortillas"};
// Six colours and seven sizes, each list with an empty entry, so the pair repeats only every 42
// items and items with n % 6 == 5 or n % 7 == 6 have a blank colour or size; the longest entries
// have 10 characters.
const char* const Colours[] = {"Aquamarine", "Red", "Terracotta", "Navy Blue", "Periwinkle", ""};
const char* const Sizes[] = {"Queen Size", "S", "XXL Petite", "M", "King Sized", "500g", ""};
// n % 4 picks one pack for receiving, sale and stock alike, e.g. item 6 gets KG.
const char* const Packs[] = {"PCS", "BOX", "KG", "EACH"};

// Maps a field definition to a column type for the dialect; only Text and FixedText use the width
// as their length (width 40 gives VARCHAR(40)), the other types ignore it.
QString fieldSqlType(platform::FieldType type, int width, Dialect dialect)
{
    switch (type) {
    case platform::FieldType::Text:
        return QStringLiteral("VARCHAR(%1)").arg(width);
    case platform::FieldType::FixedText:
        return QStringLiteral("CHAR(%1)").arg(width);
    case platform::FieldType::Float:
        return dialect == Dialect::PostgreSQL ? QStringLiteral("DOUBLE PRECISION")
                                              : QStringLiteral("DOUBLE");
    case platform::FieldType::DateTime:
        // MySQL's TIMESTAMP ends in 2038 and sets itself on update; DATETIME is a plain date.
        return dialect == Dialect::MySQL ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP");
    case platform::FieldType::SmallInt:
        return QStringLiteral("SMALLINT");
    case platform::FieldType::Integer:
        return QStringLiteral("INTEGER");
    case platform::FieldType::Blob:
        switch (dialect) {
        case Dialect::SQLite:
            return QStringLiteral("BLOB");
        case Dialect::PostgreSQL:
            return QStringLiteral("BYTEA");
        case Dialect::MySQL:
            return QStringLiteral("LONGBLOB");
        case Dialect::Other: // refused before any table is made
            break;
        }
        break;
    }
    // Reached only by a Blob on Dialect::Other or by a type the switch doesn't name; such a column
    // becomes VARCHAR(40).
    return QStringLiteral("VARCHAR(40)");
}

// Executes one statement that returns no rows; on failure the DatabaseError carries at most the
// first 80 characters of the SQL plus the driver's message, and inside make that leads to a
// rollback.
void run(QSqlDatabase& database, const QString& sql)
{
    QSqlQuery query(database);
    if (!query.exec(sql))
        throw platform::DatabaseError(
            QStringLiteral("cannot run \"%1\": %2").arg(sql.left(80), query.lastError().text()));
}

// Builds CREATE TABLE with one column per field in definition order, NOT NULL on required fields,
// then the key as given, where a comma list makes a compound key. E.g. the barcode fields on MySQL
// give CREATE TABLE MAS_STOCK_BARCODE (M_BARCODE VARCHAR(40) NOT NULL, M_PLULINKID VARCHAR(56) NOT
// NULL, M_PLUCODE VARCHAR(15), M_UPDATE DATETIME, PRIMARY KEY (M_BARCODE)).
QString createTable(const QString& table, const platform::FieldDefs& fields, const QString& key,
                    Dialect dialect)
{
    QStringList columns;
    for (const platform::FieldDef& field : fields) {
        QString column =
            field.name + QLatin1Char(' ') + fieldSqlType(field.type, field.width, dialect);
        if (field.required)
            column += QStringLiteral(" NOT NULL");
        columns.append(column);
    }
    columns.append(QStringLiteral("PRIMARY KEY (%1)").arg(key));
    return QStringLiteral("CREATE TABLE %1 (%2)").arg(table, columns.join(QStringLiteral(", ")));
}

// Columns of MAS_STOCK_BARCODE, defined here rather than in PosTableFields; writeItems adds their
// values positionally in this order: barcode, link id, PLU code, update stamp.
platform::FieldDefs barcodeFields()
{
    return {{QStringLiteral("M_BARCODE"), platform::FieldType::Text, 40, true},
            {QStringLiteral("M_PLULINKID"), platform::FieldType::Text, 56, true},
            {QStringLiteral("M_PLUCODE"), platform::FieldType::Text, 15, false},
            {QStringLiteral("M_UPDATE"), platform::FieldType::DateTime, 0, false}};
}

// Collects rows and inserts them many to a statement, in one transaction.
class RowWriter
{
public:
    // Keeps the column names, while flush builds the statement text later. With 4000 / columns
    // rows per statement, a four-column table gets 1000 rows to an INSERT and a three-column one
    // 1333, so about 4000 values are bound each time; a table of more than 4000 columns still gets
    // one row.
    RowWriter(QSqlDatabase& database, QString table, const platform::FieldDefs& fields,
              Dialect dialect)
        : m_database(database), m_table(std::move(table)), m_dialect(dialect)
    {
        for (const platform::FieldDef& field : fields) {
            m_columns.append(field.name);
            m_types.append(field.type);
        }
        // SQLite inserts fastest one prepared row at a time; a server saves round trips with
        // many rows to a statement.
        m_rowsPerStatement =
            dialect == Dialect::SQLite ? 1 : std::max<qsizetype>(1, 4000 / m_columns.size());
    }

    // Takes one row in column order. On SQLite each QDateTime becomes text first, e.g. a day at
    // midnight becomes yyyy-MM-dd 00:00:00. A full batch is written at once, so at most
    // rowsPerStatement - 1 rows wait for the final flush.
    void add(QVariantList row)
    {
        Q_ASSERT(row.size() == m_columns.size());
        for (qsizetype i = 0; i < row.size(); ++i) {
            // SQLite keeps date-times as ISO text.
            if (m_dialect == Dialect::SQLite && row.at(i).typeId() == QMetaType::QDateTime)
                row[i] = row.at(i).toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        }
        m_pending.append(row);
        if (m_pending.size() == m_rowsPerStatement)
            flush();
    }

    // Writes all pending rows with one INSERT that has a value group per row. A full batch uses
    // m_full and a shorter remainder uses m_tail, so each keeps its own prepared statement. A
    // statement is prepared again only when the row count recorded in m_preparedRows differs from
    // the pending count. Callers must flush after their last add, or the remainder is never
    // written.
    void flush()
    {
        // With nothing pending no statement is prepared, so an empty table costs no query.
        if (m_pending.isEmpty())
            return;
        std::unique_ptr<QSqlQuery>& statement =
            m_pending.size() == m_rowsPerStatement ? m_full : m_tail;
        if (!statement || m_preparedRows.value(statement.get()) != m_pending.size()) {
            statement = std::make_unique<QSqlQuery>(m_database);
            // One placeholder group, e.g. (?,?,?,?) for four columns; the SQL repeats it once per
            // pending row, so 1000 rows of four columns bind 4000 values.
            const QString one =
                QLatin1Char('(') +
                QStringList(m_columns.size(), QStringLiteral("?")).join(QLatin1Char(',')) +
                QLatin1Char(')');
            const QString sql = QStringLiteral("INSERT INTO %1 (%2) VALUES %3")
                                    .arg(m_table, m_columns.join(QLatin1Char(',')),
                                         QStringList(m_pending.size(), one).join(QLatin1Char(',')));
            if (!statement->prepare(sql))
                throw platform::DatabaseError(QStringLiteral("cannot prepare the rows of %1: %2")
                                                  .arg(m_table, statement->lastError().text()));
            m_preparedRows.insert(statement.get(), m_pending.size());
        }
        // Values are bound positionally, row after row, in the order of the repeated groups.
        for (const QVariantList& row : std::as_const(m_pending)) {
            for (const QVariant& value : row)
                statement->addBindValue(value);
        }
        if (!statement->exec())
            throw platform::DatabaseError(QStringLiteral("cannot write the rows of %1: %2")
                                              .arg(m_table, statement->lastError().text()));
        // Cleared only after a successful exec; when exec throws, make rolls the transaction back.
        m_pending.clear();
    }

private:
    QSqlDatabase& m_database;
    QString m_table;
    Dialect m_dialect;
    QStringList m_columns;
    QList<platform::FieldType> m_types;
    qsizetype m_rowsPerStatement = 1;
    QList<QVariantList> m_pending;
    std::unique_ptr<QSqlQuery> m_full;
    std::unique_ptr<QSqlQuery> m_tail;
    // The row count each statement was prepared for, keyed by the statement's address, which flush
    // compares to decide whether to reuse it.
    QHash<const QSqlQuery*, qsizetype> m_preparedRows;
};

// A day as a midnight QDateTime, the form every date column here is given in; RowWriter turns it
// into text for SQLite.
QVariant at(const QDate& date)
{
    return QDateTime(date, QTime(0, 0));
}

// One null QVariant per field, so any column that no setter touches is written as NULL.
QVariantList emptyRow(const platform::FieldDefs& fields)
{
    QVariantList row;
    for (qsizetype i = 0; i < fields.size(); ++i)
        row.append(QVariant());
    return row;
}

// Linear search by exact name; an unknown name fails the assert in debug builds and returns -1
// otherwise.
int indexOf(const platform::FieldDefs& fields, const char* name)
{
    for (int i = 0; i < fields.size(); ++i) {
        if (fields.at(i).name == QLatin1String(name))
            return i;
    }
    Q_ASSERT(false);
    return -1;
}

// Sets named columns of a row.
class RowBuilder
{
public:
    // Starts from the all-null row and keeps a reference to fields, so the definitions must
    // outlive the builder; writeItems keeps them as locals for its whole run.
    explicit RowBuilder(const platform::FieldDefs& fields)
        : m_fields(fields), m_row(emptyRow(fields))
    {
    }
    // Returns the builder so calls chain; setting the same name twice keeps the last value.
    RowBuilder& set(const char* name, const QVariant& value)
    {
        m_row[indexOf(m_fields, name)] = value;
        return *this;
    }
    QVariantList row() const { return m_row; }

private:
    const platform::FieldDefs& m_fields;
    QVariantList m_row;
};

// Rounds to whole cents with std::round, e.g. 16.99 × 0.95 = 16.1405 gives 16.14.
double roundedCents(double value)
{
    return std::round(value * 100.0) / 100.0;
}

// One MAS_STOCK row for item n, every value computed from n and today. Codes come from the public
// code functions, and small moduli spread group, department, category and brand over 5, 3, 7 and 4
// values. Odd items leave M_UPDATE null, even ones were updated n % 30 days ago, and all were
// created n % 365 days ago. Item 7 gets the empty link id.
QVariantList stockRow(const platform::FieldDefs& fields, int n, const QDate& today)
{
    RowBuilder row(fields);
    const QString name = QString::fromUtf8(Names[n % std::size(Names)]);
    // Item 5's cost is the unrounded sum 0.1 + 0.2, which as a double is 0.30000000000000004;
    // every other item costs 0.50 + (n % 50) × 0.37 rounded, e.g. item 7 costs 3.09.
    const double cost = n == 5 ? 0.1 + 0.2 : roundedCents(0.5 + (n % 50) * 0.37);
    // Texts are cut to 20 characters for the short description and 40 for both long descriptions,
    // e.g. "Garlic Bread #7".
    row.set("M_PLUCODE", pluCode(n))
        .set("M_SHORTDESC", name.left(20))
        .set("M_DESC", QStringLiteral("%1 #%2").arg(name).arg(n).left(40))
        .set("M_ODESC", QStringLiteral("%1 (autre) #%2").arg(name).arg(n).left(40))
        .set("M_BARCODE", barcode(n))
        .set("M_LINKCODE", pluCode(n))
        .set("M_ALU", aluCode(n))
        .set("M_UNITCOST", cost)
        .set("M_RECVPACK", QLatin1String(Packs[n % std::size(Packs)]))
        .set("M_SALEPACK", QLatin1String(Packs[n % std::size(Packs)]))
        .set("M_STOCKPACK", QLatin1String(Packs[n % std::size(Packs)]))
        .set("M_RECVUNIT", 1.0)
        .set("M_SALEUNIT", 1.0)
        .set("M_ORDQTY", double(n % 12))
        .set("M_MINLEVEL", 2.0)
        .set("M_NORMLEVEL", 10.5)
        .set("M_MAXLEVEL", 50.0)
        .set("M_ACTIVE", isActive(n) ? QStringLiteral("T") : QStringLiteral("F"))
        .set("M_DISCOUNT", QStringLiteral("T"))
        .set("M_CREATE", at(today.addDays(-(n % 365))))
        .set("M_UPDATE", n % 2 ? QVariant() : at(today.addDays(-(n % 30))))
        .set("M_TYPE", QStringLiteral("S"))
        .set("M_CS_ROW", n % 8)
        .set("M_CS_COL", n % 5)
        .set("M_GROUP", QStringLiteral("G%1").arg(n % 5))
        .set("M_DEPARTMENT", QStringLiteral("D%1").arg(n % 3))
        .set("M_CATEGORY", QStringLiteral("C%1").arg(n % 7))
        .set("M_BRAND", QStringLiteral("B%1").arg(n % 4))
        .set("M_PLULINKID", linkId(n))
        .set("M_COLOR", QLatin1String(Colours[n % std::size(Colours)]))
        .set("M_SIZE", QLatin1String(Sizes[n % std::size(Sizes)]))
        .set("M_QTY_PER_RCPT", n % 3)
        .set("M_USER", QStringLiteral("ADMIN"));
    return row.row();
}

// Offer dates: 1 current, 2 past, 3 future, 4 switched off (current dates, flag "F"). Past
// offers ended 1 to 30 days ago and future ones start in 1 to 30 days (spread picks the day), so
// that on any day some offers have just ended and some start soon.
void setOffer(RowBuilder& row, int kind, double price, const QDate& today, bool second, int spread)
{
    // The same code fills either offer: second picks the column names ending in 2 and a price
    // factor of 0.8 instead of 0.9.
    const char* from = second ? "M_DATEFROM2" : "M_DATEFROM";
    const char* to = second ? "M_DATETO2" : "M_DATETO";
    const char* active = second ? "M_DATEACTIVE2" : "M_DATEACTIVE";
    const char* offer = second ? "M_DISCPRICE2" : "M_DISCPRICE";
    QDate first;
    QDate last;
    switch (kind) {
    case 1:
    case 4:
        first = today.addDays(-7);
        last = today.addDays(7);
        break;
    case 2:
        // Past offer: spread 3 ends it 4 days ago and started it 34 days ago; spreads 0 to 29 give
        // ends 1 to 30 days back, and each offer spans 31 days counting both ends.
        last = today.addDays(-1 - spread % 30);
        first = last.addDays(-30);
        break;
    case 3:
        // Future offer: spread 3 starts it in 4 days and ends it in 34.
        first = today.addDays(1 + spread % 30);
        last = first.addDays(30);
        break;
    default:
        return; // no offer: the fields stay empty
    }
    // E.g. a price of 10.00 gives a first offer of 9.00 and a second of 8.00.
    row.set(from, at(first))
        .set(to, at(last))
        .set(active, kind == 4 ? QStringLiteral("F") : QStringLiteral("T"))
        .set(offer, roundedCents(price * (second ? 0.8 : 0.9)));
}

// Writes the price levels first, then for each item its stock row, up to four price rows and, for
// every fourth item, two extra barcodes. Each table has its own RowWriter, so their batches
// interleave within the one transaction. It ends with the orphan barcode and the flush of each
// writer's remainder.
void writeItems(QSqlDatabase& database, int items, const QDate& today, Dialect dialect)
{
    // Kept as locals for the whole function because the RowBuilders made below hold references to
    // them.
    const platform::FieldDefs stockFields = labels::PosTableFields::stock();
    const platform::FieldDefs priceFields = labels::PosTableFields::stockPrice();
    const platform::FieldDefs levelFields = labels::PosTableFields::priceLevel();
    const platform::FieldDefs codeFields = barcodeFields();
    RowWriter stock(database, QStringLiteral("MAS_STOCK"), stockFields, dialect);
    RowWriter prices(database, QStringLiteral("MAS_STOCK_PRICE"), priceFields, dialect);
    RowWriter levels(database, QStringLiteral("MAS_PRICELEVEL"), levelFields, dialect);
    RowWriter codes(database, QStringLiteral("MAS_STOCK_BARCODE"), codeFields, dialect);

    for (const LevelRow& level : Levels)
        levels.add({QLatin1String(level.code), QString::fromUtf8(level.name),
                    QString::fromUtf8(level.otherName)});

    // Items run from 1 to items; with items 0 or less only the levels and the orphan barcode are
    // written.
    for (int n = 1; n <= items; ++n) {
        stock.add(stockRow(stockFields, n, today));
        if (linkId(n).isEmpty())
            continue; // no prices or barcodes can belong to it
        // Base price is 1.99 + (n % 97) × 0.5, e.g. item 30 gets 16.99, and the factors give 16.14
        // at level 2, 14.44 at level 3 and 11.89 for STAFF.
        const double base = roundedCents(1.99 + (n % 97) * 0.5);
        // Level 1 is always present, level 2 for even items, level 3 for multiples of 3 and STAFF
        // for multiples of 5, so item 30 has all four rows and item 1 only one.
        const struct
        {
            const char* level;
            bool present;
            double factor;
        } rows[] = {{"1", true, 1.0},
                    {"2", n % 2 == 0, 0.95},
                    {"3", n % 3 == 0, 0.85},
                    {"STAFF", n % 5 == 0, 0.7}};
        for (const auto& level : rows) {
            if (!level.present)
                continue;
            const double price = roundedCents(base * level.factor);
            // Saved priceSavedDaysAgo(n) days ago, with a new value but on the day before,
            // when the same value was saved again.
            const bool sameAgain = priceSavedDaysAgo(n) == 1;
            // Item 1 was saved today; item 2 yesterday with M_PRICE_OLD equal to M_PRICE; item 3
            // two days ago with an old price 0.50 above the new one.
            const QVariant saved = at(today.addDays(-priceSavedDaysAgo(n)));
            RowBuilder row(priceFields);
            row.set("M_PLUCODE", pluCode(n))
                .set("M_LINKCODE", pluCode(n))
                .set("M_LEVEL", QLatin1String(level.level))
                .set("M_PRICE", price)
                .set("M_PLULINKID", linkId(n))
                .set("M_UPDATE_PRICE", saved)
                .set("M_PRICE_OLD", sameAgain ? price : roundedCents(price + 0.5));
            // The first offer's kind cycles with n % 5 and its day with n / 5, while the second's
            // kind changes every 5 items and its day every 25. E.g. item 12's first offer ended 3
            // days ago and its second ended 1 day ago.
            setOffer(row, n % 5, price, today, false, n / 5);
            setOffer(row, (n / 5) % 5, price, today, true, n / 25);
            // n % 5 is the first offer's kind, so these stamps are set exactly when a first offer
            // exists (kinds 1 to 4); the 0.9 factor repeats setOffer's first-offer price, and
            // M_DISCPRICE_OLD is 0.20 above it unless saved again.
            if (n % 5 != 0) {
                const double offer = roundedCents(price * 0.9);
                row.set("M_UPDATE_DISCPRICE", saved)
                    .set("M_DISCPRICE_OLD", sameAgain ? offer : roundedCents(offer + 0.2));
            }
            prices.add(row.row());
        }
        // Every fourth item gets two more barcodes, with prefixes 210 and 220, stamped today.
        if (n % 4 == 0) {
            for (int which = 0; which < 2; ++which)
                codes.add({extraBarcode(n, which), linkId(n), pluCode(n), at(today)});
        }
    }
    // An extra barcode whose link id names no item.
    codes.add(
        {QStringLiteral("2999999999993"), QStringLiteral("NO-SUCH-ITEM"), QVariant(), QVariant()});

    // Each writer's remainder, less than a full batch, is written only here.
    levels.flush();
    stock.flush();
    prices.flush();
    codes.flush();
}

// MAS_STOCK is keyed by PLU code, MAS_STOCK_PRICE by link id and level together, MAS_PRICELEVEL by
// code and MAS_STOCK_BARCODE by barcode. A duplicate key from writeItems fails its insert and so
// the whole transaction.
void createSchema(QSqlDatabase& database, Dialect dialect)
{
    run(database,
        createTable(QStringLiteral("MAS_PRICELEVEL"), labels::PosTableFields::priceLevel(),
                    QStringLiteral("M_CODE"), dialect));
    run(database, createTable(QStringLiteral("MAS_STOCK"), labels::PosTableFields::stock(),
                              QStringLiteral("M_PLUCODE"), dialect));
    run(database,
        createTable(QStringLiteral("MAS_STOCK_PRICE"), labels::PosTableFields::stockPrice(),
                    QStringLiteral("M_PLULINKID, M_LEVEL"), dialect));
    run(database, createTable(QStringLiteral("MAS_STOCK_BARCODE"), barcodeFields(),
                              QStringLiteral("M_BARCODE"), dialect));
}

// Runs after writeItems, so each index is built once over a filled table rather than updated on
// every insert.
void createIndexes(QSqlDatabase& database)
{
    // The keys the label list finds items by, and the scan-code query's join.
    run(database, QStringLiteral("CREATE INDEX MAS_STOCK_BARCODE_IDX ON MAS_STOCK (M_BARCODE)"));
    run(database, QStringLiteral("CREATE INDEX MAS_STOCK_ALU_IDX ON MAS_STOCK (M_ALU)"));
    run(database, QStringLiteral("CREATE INDEX MAS_STOCK_LINKID_IDX ON MAS_STOCK (M_PLULINKID)"));
    run(database,
        QStringLiteral(
            "CREATE INDEX MAS_STOCK_BARCODE_LINKID_IDX ON MAS_STOCK_BARCODE (M_PLULINKID)"));
    // The columns shelvix-tool changes asks ranges of: the stamps of saved prices and the
    // offers' first and last days.
    for (const char* column : {"M_UPDATE_PRICE", "M_UPDATE_DISCPRICE", "M_DATEFROM", "M_DATETO",
                               "M_DATEFROM2", "M_DATETO2"})
        run(database, QStringLiteral("CREATE INDEX MAS_STOCK_PRICE_%1_IDX ON MAS_STOCK_PRICE (%2)")
                          .arg(QLatin1String(column).mid(2), QLatin1String(column)));
}

// Derives the dialect from the Qt driver name and refuses every other driver before a transaction
// starts or a table is made.
Dialect dialectOf(const QSqlDatabase& database)
{
    const Dialect dialect = platform::SqlDialect::forDriver(database.driverName()).kind();
    if (dialect == Dialect::Other)
        throw platform::DatabaseError(QStringLiteral(
            "make-posdb writes SQLite, PostgreSQL and MySQL/MariaDB databases only"));
    return dialect;
}

// Names run posdb-maker-0, posdb-maker-1 and on; the atomic counter keeps them distinct when
// several threads make databases, since Qt registers connections by name.
QString uniqueName()
{
    static QAtomicInt counter;
    return QStringLiteral("posdb-maker-%1").arg(counter.fetchAndAddRelaxed(1));
}

// Runs work on a connection that is removed afterwards.
template <class Work> void withConnection(const QString& driver, Work work)
{
    const QString name = uniqueName();
    {
        // The handle lives only in this inner scope, so it is gone before removeDatabase below; on
        // an exception it is closed and replaced by an empty QSqlDatabase for the same reason
        // before the name is removed.
        QSqlDatabase database = QSqlDatabase::addDatabase(driver, name);
        try {
            work(database);
        } catch (...) {
            database.close();
            database = QSqlDatabase();
            QSqlDatabase::removeDatabase(name);
            throw;
        }
        database.close();
    }
    QSqlDatabase::removeDatabase(name);
}

} // namespace

// E.g. item 7 gives 100007; the code keeps six digits while n stays below 900000.
QString pluCode(int n)
{
    return QString::number(100000 + n);
}

QString aluCode(int n)
{
    // Zero-padded to six digits, e.g. item 7 gives ALU-000007; larger numbers just get longer.
    return QStringLiteral("ALU-%1").arg(n, 6, 10, QLatin1Char('0'));
}

namespace {
// Pads n with zeros to fill the 12 digits after the prefix and appends the check digit, e.g.
// prefix 200 and item 7 give 200000000007 followed by its check digit; a number too long for the
// padding gives more than 12 digits.
QString ean13(const QString& prefix, int n)
{
    const QString digits =
        prefix + QStringLiteral("%1").arg(n, 12 - int(prefix.size()), 10, QLatin1Char('0'));
    return digits + QString::number(report::Ean13Encoder::checkDigit(digits));
}
} // namespace

QString barcode(int n)
{
    return ean13(QStringLiteral("200"), n);
}

QString extraBarcode(int n, int which)
{
    return ean13(which == 0 ? QStringLiteral("210") : QStringLiteral("220"), n);
}

// E.g. item 8 gives LNK-100008-08 and item 100 gives LNK-100100-03; item BlankLinkItem (7) gets a
// null string, which writeItems uses to skip its prices and barcodes.
QString linkId(int n)
{
    if (n == BlankLinkItem)
        return QString();
    return QStringLiteral("LNK-%1-%2").arg(pluCode(n)).arg(n % 97, 2, 10, QLatin1Char('0'));
}

int priceSavedDaysAgo(int n)
{
    // Cycles from 0 to 99: item 1 gives 0, item 2 gives 1, item 100 gives 99 and item 101 gives 0
    // again.
    return (n - 1) % 100;
}

bool isActive(int n)
{
    // Every tenth item (10, 20, ...) is inactive, and stockRow writes F for it.
    return n % 10 != 0;
}

// Needs an open connection of a known dialect. Schema, rows and indexes go into one transaction,
// and any exception rolls it back and is passed on. The statistics run only after the commit.
void make(QSqlDatabase& database, int items, const QDate& today)
{
    const Dialect dialect = dialectOf(database);
    if (!database.transaction())
        throw platform::DatabaseError(
            QStringLiteral("cannot start a transaction: %1").arg(database.lastError().text()));
    try {
        createSchema(database, dialect);
        writeItems(database, items, today, dialect);
        createIndexes(database);
    } catch (...) {
        database.rollback();
        throw;
    }
    if (!database.commit())
        throw platform::DatabaseError(
            QStringLiteral("cannot commit: %1").arg(database.lastError().text()));
    // Statistics for the query planner, so that finds use the key indexes from the start.
    for (const char* table :
         {"MAS_STOCK", "MAS_STOCK_PRICE", "MAS_PRICELEVEL", "MAS_STOCK_BARCODE"})
        run(database, (dialect == Dialect::MySQL ? QStringLiteral("ANALYZE TABLE ")
                                                 : QStringLiteral("ANALYZE ")) +
                          QLatin1String(table));
}

// An existing file is deleted first only when replace is set; otherwise the call throws before any
// connection is opened.
void makeSqlite(const QString& file, int items, const QDate& today, bool replace)
{
    if (QFileInfo::exists(file)) {
        if (!replace)
            throw platform::WriteError(
                QStringLiteral("%1 exists already; give --replace to write it anew").arg(file));
        if (!QFile::remove(file))
            throw platform::WriteError::unableToWrite(file);
    }
    withConnection(QStringLiteral("QSQLITE"), [&](QSqlDatabase& database) {
        database.setDatabaseName(file);
        if (!database.open())
            throw platform::WriteError(
                QStringLiteral("Unable to write to %1: %2").arg(file, database.lastError().text()));
        // Turns off SQLite's journal and its waits for the disk, which speeds up writing a new
        // file in one run.
        run(database, QStringLiteral("PRAGMA journal_mode = OFF"));
        run(database, QStringLiteral("PRAGMA synchronous = OFF"));
        make(database, items, today);
    });
}

namespace {

// Sets up database from a connection string of "key=value" pairs (host, port, dbname, user,
// password; values may be quoted with single quotes); other keys become driver options.
QStringList configure(QSqlDatabase& database, const QString& conninfo)
{
    QStringList options;
    // The first '=' splits key from value, so password=a=b gives the value a=b.
    const QStringList parts = conninfo.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const qsizetype equals = part.indexOf(QLatin1Char('='));
        // Both -1 (no '=') and 0 (no key before it) are refused.
        if (equals <= 0)
            throw platform::DatabaseError(
                QStringLiteral("\"%1\" is not a key=value pair of a connection string").arg(part));
        const QString key = part.left(equals).trimmed();
        QString value = part.mid(equals + 1).trimmed();
        // Quotes are removed only when both ends have one: 'shop' becomes shop, while 'shop stays
        // as it is.
        if (value.size() >= 2 && value.startsWith(QLatin1Char('\'')) &&
            value.endsWith(QLatin1Char('\'')))
            value = value.mid(1, value.size() - 2);
        // host and hostaddr both set the host name; any other key, e.g. sslmode=require, goes to
        // the driver options as given.
        if (key == QLatin1String("host") || key == QLatin1String("hostaddr"))
            database.setHostName(value);
        else if (key == QLatin1String("port"))
            database.setPort(value.toInt());
        else if (key == QLatin1String("dbname"))
            database.setDatabaseName(value);
        else if (key == QLatin1String("user"))
            database.setUserName(value);
        else if (key == QLatin1String("password"))
            database.setPassword(value);
        else
            options.append(key + QLatin1Char('=') + value);
    }
    return options;
}

// Connects and fills an empty server database.
void makeOnServer(const QString& driver, const QString& serverName, const QString& conninfo,
                  const QString& timeoutOption, int items, const QDate& today)
{
    withConnection(driver, [&](QSqlDatabase& database) {
        QStringList options = configure(database, conninfo);
        // The timeout option follows the user's own, and all of them reach Qt joined by ';'.
        options.append(timeoutOption);
        database.setConnectOptions(options.join(QLatin1Char(';')));
        if (!database.open())
            throw platform::DatabaseError(QStringLiteral("cannot connect to %1: %2")
                                              .arg(serverName, database.lastError().text()));
        // Refuses a database that holds any of the four tables, matched without case so that a
        // reported mas_stock also counts; other tables are allowed.
        const QStringList existing = database.tables(QSql::Tables);
        for (const char* table :
             {"MAS_STOCK", "MAS_STOCK_PRICE", "MAS_PRICELEVEL", "MAS_STOCK_BARCODE"}) {
            for (const QString& name : existing)
                if (name.compare(QLatin1String(table), Qt::CaseInsensitive) == 0)
                    throw platform::DatabaseError(
                        QStringLiteral("the database holds a table %1 already; "
                                       "make-posdb fills an empty database only")
                            .arg(name));
        }
        make(database, items, today);
    });
}

} // namespace

void makePostgres(const QString& conninfo, int items, const QDate& today)
{
    // Ten-second connect timeout under libpq's option name.
    makeOnServer(QStringLiteral("QPSQL"), QStringLiteral("PostgreSQL"), conninfo,
                 QStringLiteral("connect_timeout=10"), items, today);
}

void makeMySql(const QString& conninfo, int items, const QDate& today)
{
    // The same ten-second timeout under the MySQL client's option name.
    makeOnServer(QStringLiteral("QMYSQL"), QStringLiteral("MySQL/MariaDB"), conninfo,
                 QStringLiteral("MYSQL_OPT_CONNECT_TIMEOUT=10"), items, today);
}

} // namespace PosDatabaseMaker

} // namespace shelvix
