/*
 * Parses make-posdb's arguments and writes a generated POS database with the given number of items
 * to exactly one target, SQLite, PostgreSQL or MySQL, then prints how long it took.
 */
#include "tool/MakePosDb.h"

#include "tool/PosDatabaseMaker.h"

#include <QDate>
#include <QElapsedTimer>
#include <QTextStream>

namespace shelvix {

namespace {

// Prints the usage and returns exit code 2, so each parse error can simply return usage().
int usage()
{
    QTextStream(stderr) << "usage: shelvix-tool make-posdb --items N (--sqlite FILE [--replace] | "
                           "--postgres CONNINFO | --mysql CONNINFO)\n"
                           "CONNINFO: \"host=H port=P dbname=D user=U password=W\"\n";
    return 2;
}

} // namespace

int makePosDb(const QStringList& arguments)
{
    int items = -1;
    QString sqlite;
    QString postgres;
    QString mysql;
    bool replace = false;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& option = arguments.at(i);
        // An option that takes a value must have one after it; at the end of the list it counts as
        // unknown and gives the usage.
        const bool hasValue = i + 1 < arguments.size();
        if (option == QLatin1String("--items") && hasValue) {
            bool ok = false;
            items = arguments.at(++i).toInt(&ok);
            // A value that is not a whole number, or is negative, is a usage error; 0 items is
            // accepted.
            if (!ok || items < 0)
                return usage();
        } else if (option == QLatin1String("--sqlite") && hasValue) {
            sqlite = arguments.at(++i);
        } else if (option == QLatin1String("--postgres") && hasValue) {
            postgres = arguments.at(++i);
        } else if (option == QLatin1String("--mysql") && hasValue) {
            mysql = arguments.at(++i);
        } else if (option == QLatin1String("--replace")) {
            // --replace is accepted with any target, but only the SQLite maker receives it.
            replace = true;
        } else {
            return usage();
        }
    }
    const int targets = int(!sqlite.isEmpty()) + int(!postgres.isEmpty()) + int(!mysql.isEmpty());
    // --items is required, since it starts at -1, and exactly one target must be named; giving
    // both --sqlite and --mysql counts two targets and gives the usage.
    if (items < 0 || targets != 1)
        return usage();

    QElapsedTimer timer;
    timer.start();
    const QDate today = QDate::currentDate();
    if (!sqlite.isEmpty())
        PosDatabaseMaker::makeSqlite(sqlite, items, today, replace);
    else if (!postgres.isEmpty())
        PosDatabaseMaker::makePostgres(postgres, items, today);
    else
        PosDatabaseMaker::makeMySql(mysql, items, today);
    // elapsed is in milliseconds, so 2350 ms prints as 2.35 s.
    QTextStream(stdout) << "POS database with " << items << " items written in "
                        << timer.elapsed() / 1000.0 << " s\n";
    return 0;
}

} // namespace shelvix
