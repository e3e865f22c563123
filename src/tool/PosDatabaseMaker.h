#pragma once

#include <QDate>
#include <QSqlDatabase>
#include <QString>

namespace shelvix {

// Generates a POS database with the four master tables and items that cover what the label list
// meets in a store: several price levels; items with PLU, ALU and EAN-13 codes; prices at several
// levels with first and second offers (current, past, future, switched off); extra barcodes;
// inactive items; an item with a blank link id; 10-character colours and sizes; names with
// accented letters. Item n (from 1) is the same in every database made.
namespace PosDatabaseMaker {

// Creates the SQLite database file with items. Refuses a file that exists unless replace.
void makeSqlite(const QString& file, int items, const QDate& today, bool replace = false);

// Fills the PostgreSQL database named by a libpq connection string ("host=... dbname=...
// user=..."). Refuses a database that already holds one of the tables.
void makePostgres(const QString& conninfo, int items, const QDate& today);

// Fills the MySQL or MariaDB database named by a connection string of the same form ("host=...
// port=... dbname=... user=... password=..."). Refuses a database that already holds a table.
void makeMySql(const QString& conninfo, int items, const QDate& today);

// Creates the tables and fills them on an open connection (QSQLITE, QPSQL or QMYSQL).
void make(QSqlDatabase& database, int items, const QDate& today);

// The codes of item n.
QString pluCode(int n);
QString aluCode(int n);
QString barcode(int n);
QString linkId(int n);                  // empty for the item with the blank link id
QString extraBarcode(int n, int which); // which 0 or 1; items with n % 4 == 0 have them
bool isActive(int n);
// How many days before the database's day the prices of item n were saved (0 to 99): with a new
// value, but on day 1 with the value they had (saved again unchanged). Items 1, 101, 201, ...
// were saved that day: 1 % of the stock master, each active.
int priceSavedDaysAgo(int n);

// The item whose link id is blank.
inline constexpr int BlankLinkItem = 7;

} // namespace PosDatabaseMaker

} // namespace shelvix
