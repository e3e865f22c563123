#include "platform/data/SqlReadAhead.h"

#include "labels/pos/PosMasterData.h"
#include "support/PosTestDatabase.h"

#include <gtest/gtest.h>

namespace shelvix::labels {

namespace {

using Backend = test::PosTestDatabase::Backend;

TEST(SqlReadAheadTest, PaysOnMariaDbOnly)
{
    for (const Backend backend : test::PosTestDatabase::All) {
        test::PosTestDatabase db(backend, 5);
        PosMasterData data(db.programFolder());
        EXPECT_FALSE(platform::SqlReadAhead::pays(data.Database1)); // not connected
        data.open();
        EXPECT_EQ(platform::SqlReadAhead::pays(data.Database1), backend == Backend::MariaDB)
            << test::PosTestDatabase::backendName(backend);
    }
}

// It reads on a connection of its own, follows a statement with the one its first column keys,
// drops what fails, and leaves the program's connection as it was.
TEST(SqlReadAheadTest, RunsStatementsAndTheirFollowUpsAndDropsFailures)
{
    test::PosTestDatabase db(Backend::MariaDB, 10);
    PosMasterData data(db.programFolder());
    data.open();
    const QList<QStringList> rows = data.tblPLU.readRows({QStringLiteral("M_PLULINKID")}, 2);
    ASSERT_EQ(rows.size(), 2);
    const QString byLink =
        QStringLiteral("SELECT M_PLUCODE FROM MAS_STOCK WHERE M_PLULINKID IN (?, ?)");
    const QString byCode = QStringLiteral("SELECT M_DESC FROM MAS_STOCK WHERE M_PLUCODE IN (%1)");
    {
        platform::SqlReadAhead ahead(data.Database1);
        struct Step
        {
            const char* what;
            QString sql;
            QStringList values;
            QString then;
            int run; // statements run so far
        };
        const Step steps[] = {
            {"a statement and its follow-up", byLink, {rows[0][0], rows[1][0]}, byCode, 2},
            {"no rows: no follow-up", byLink, {"LNK-NONE", "LNK-NONE2"}, byCode, 3},
            {"a statement the server refuses", "SELECT NO_SUCH_COLUMN FROM MAS_STOCK", {}, {}, 3},
            {"a follow-up the server refuses",
             byLink,
             {rows[0][0], rows[1][0]},
             "SELECT M_DESC FROM NO_SUCH_TABLE WHERE M_PLUCODE IN (%1)",
             4},
        };
        for (const Step& step : steps) {
            ahead.request(step.sql, step.values, step.then);
            ahead.waitUntilIdle();
            EXPECT_EQ(ahead.statementsRun(), step.run) << step.what;
        }
        // Ends with a request pending: the destructor waits for the thread, never for more.
        ahead.request(byLink, {rows[0][0], rows[1][0]}, byCode);
    }
    ASSERT_TRUE(data.tblPLU.locate(QStringLiteral("M_PLULINKID"), rows[1][0]));
    EXPECT_FALSE(data.tblPLU.fieldAsText(QStringLiteral("M_PLUCODE")).isEmpty());
}

} // namespace

} // namespace shelvix::labels
