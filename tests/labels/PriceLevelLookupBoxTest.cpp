/*
 * Tests a drop-down picker of price levels whose text is the chosen code rather than a row of the
 * list. The fixture places the box inside a 400x300 window and gives it the three rows of Levels.
 * The tests check that text and current index agree, that only the arrow keys change the choice,
 * that the popup is a gridded three-column table with titles placed under the box and kept on the
 * screen, and that loadFrom reads every row of the price level table in code order on each
 * backend.
 */
#include "labels/widgets/PriceLevelLookupBox.h"

#include "labels/pos/PosMasterData.h"
#include "support/PosTestDatabase.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace shelvix::labels {

namespace {

// Each row holds a code, a name and another name. The second row has no other name, and a code
// need not be a number.
const QList<QStringList> Levels = {
    {QStringLiteral("1"), QStringLiteral("Retail"), QStringLiteral("Détail")},
    {QStringLiteral("2"), QStringLiteral("Member"), QString()},
    {QStringLiteral("STAFF"), QStringLiteral("Staff"), QStringLiteral("Personnel")}};

class PriceLevelLookupBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        window.resize(400, 300);
        box = new PriceLevelLookupBox(&window);
        // The box is only 105 pixels wide, much narrower than its three columns, so the popup has
        // to grow past it.
        box->setGeometry(50, 8, 105, 21);
        box->setLevels(Levels);
        window.show();
    }

    QWidget window;
    PriceLevelLookupBox* box = nullptr;
};

// setText selects the row whose code matches. If no row matches, the index drops to -1 and the
// text is still kept.
TEST_F(PriceLevelLookupBoxTest, ItsTextIsTheChosenCode)
{
    EXPECT_EQ(box->text(), QString());
    box->setText(QStringLiteral("2"));
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    EXPECT_EQ(box->currentIndex(), 1);
    // A code the list does not hold is still shown.
    box->setText(QStringLiteral("9"));
    EXPECT_EQ(box->text(), QStringLiteral("9"));
    EXPECT_EQ(box->currentIndex(), -1);
    box->setText(QString());
    EXPECT_EQ(box->text(), QString());
}

// Delete, Backspace, Escape, letters and space all leave "1" in place. Only Down moves it, to the
// next row's code "2".
TEST_F(PriceLevelLookupBoxTest, NoKeyEmptiesItAndTheArrowsMoveThroughTheLevels)
{
    box->setText(QStringLiteral("1"));
    box->setFocus();
    for (Qt::Key key :
         {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Escape, Qt::Key_X, Qt::Key_Space})
        QTest::keyClick(box, key);
    QTest::keyClicks(box, QStringLiteral("abc"));
    EXPECT_EQ(box->text(), QStringLiteral("1"));
    QTest::keyClick(box, Qt::Key_Down);
    EXPECT_EQ(box->text(), QStringLiteral("2"));
    // A Down press on the closed box changes the choice without opening the list.
    EXPECT_FALSE(box->view()->isVisible()); // the list opens only on request
}

TEST_F(PriceLevelLookupBoxTest, TheListShowsThreeTitledColumnsUnderTheBox)
{
    box->showPopup();
    auto* view = qobject_cast<QTableView*>(box->view());
    ASSERT_NE(view, nullptr);
    ASSERT_TRUE(view->isVisible());
    EXPECT_TRUE(view->showGrid());
    EXPECT_TRUE(view->horizontalHeader()->isVisible());
    const QAbstractItemModel* model = view->model();
    ASSERT_EQ(model->columnCount(), 3);
    EXPECT_EQ(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Code"));
    EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Name"));
    EXPECT_EQ(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Other Name"));
    EXPECT_EQ(model->index(2, 2).data().toString(), QStringLiteral("Personnel"));
    // Widths of 10, 20 and 20 characters.
    EXPECT_GT(view->columnWidth(1), view->columnWidth(0) * 3 / 2);
    EXPECT_EQ(view->columnWidth(1), view->columnWidth(2));
    // Left-aligned under the box, wide enough for its columns.
    const QWidget* popup = view->window();
    // The popup's left edge matches the box's left edge on the screen. Its top may sit one pixel
    // above the box's bottom.
    EXPECT_EQ(popup->geometry().left(), box->mapToGlobal(QPoint(0, 0)).x());
    EXPECT_GE(popup->geometry().top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
    EXPECT_GE(popup->width(), view->columnWidth(0) + view->columnWidth(1) + view->columnWidth(2));
    box->hidePopup();
}

// A box near the screen's right edge (the main window centred on a narrow screen): the list
// moves left to stay on the screen.
TEST_F(PriceLevelLookupBoxTest, TheListStaysOnTheScreen)
{
    const QRect screen = box->screen()->availableGeometry();
    // The window's left edge goes 200 pixels from the screen's right edge, so the box ends about
    // 45 pixels from it. A popup as wide as three columns would run off the screen unless it moves
    // left.
    window.move(screen.right() - 200, screen.top() + 50);
    // Events are processed so the move takes effect before the box's screen position is read.
    QApplication::processEvents();
    box->showPopup();
    const QWidget* popup = box->view()->window();
    ASSERT_TRUE(popup->isVisible());
    EXPECT_LE(popup->geometry().right(), screen.right());
    EXPECT_GE(popup->geometry().left(), screen.left());
    EXPECT_GE(popup->geometry().top(), box->mapToGlobal(QPoint(0, box->height())).y() - 1);
    box->hidePopup();
}

// Runs the load test once for each backend in PosTestDatabase::All.
class PriceLevelLookupBoxLoadTest : public ::testing::TestWithParam<test::PosTestDatabase::Backend>
{
};

TEST_P(PriceLevelLookupBoxLoadTest, LoadsTheLevelsOfTheTableInCodeOrder)
{
    test::PosTestDatabase db(GetParam(), 5);
    PosMasterData data(db.programFolder());
    data.open();
    PriceLevelLookupBox box;
    // The box is given the table's current row code, so its text shows which row the open table
    // stands on.
    box.loadFrom(data.tblPriceLevel);
    box.setText(data.tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")));
    // The test database holds four levels, and they come back sorted by code, from "1" to "STAFF".
    ASSERT_EQ(box.count(), 4);
    EXPECT_EQ(box.itemText(0), QStringLiteral("1"));
    EXPECT_EQ(box.itemText(3), QStringLiteral("STAFF"));
    EXPECT_EQ(box.text(), QStringLiteral("1"));

    // A chain's long list of levels is read whole.
    QStringList rows;
    // Codes are zero-padded to four digits, for example i = 7 gives 'L0007', so 1200 rows go in
    // with a single INSERT.
    for (int i = 0; i < 1200; ++i)
        rows << QStringLiteral("('L%1', 'Level %1', '')").arg(i, 4, 10, QLatin1Char('0'));
    db.exec(QStringLiteral("INSERT INTO MAS_PRICELEVEL (M_CODE, M_DESC, M_ODESC) VALUES ") +
            rows.join(QStringLiteral(", ")));
    // Loading again rereads the whole table: 4 levels plus 1200 gives 1204, with no page limit
    // cutting it short.
    box.loadFrom(data.tblPriceLevel);
    EXPECT_EQ(box.count(), 1204);
}

// Each test instance is named after its backend.
INSTANTIATE_TEST_SUITE_P(Backends, PriceLevelLookupBoxLoadTest,
                         ::testing::ValuesIn(test::PosTestDatabase::All), [](const auto& info) {
                             return test::PosTestDatabase::backendName(info.param);
                         });

} // namespace

} // namespace shelvix::labels
