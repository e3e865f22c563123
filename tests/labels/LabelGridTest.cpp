/*
 * Checks the label grid and the database navigator, which both follow one LabelTable through a
 * LabelDataSource. The tests cover the grid's ten read-only columns over the filtered rows, how
 * the grid follows the table's current row and column, how grid and navigator catch up after
 * nested disableControls calls, which navigator buttons each table state enables, and that
 * navigator errors reach the message service. They also check LabelRowReader, which reads the
 * filtered rows by field name.
 */
#include "labels/widgets/LabelGrid.h"

#include "LabelTableFixture.h"
#include "labels/report/LabelRowReader.h"
#include "labels/table/LabelDataSource.h"
#include "labels/table/LabelGridModel.h"
#include "labels/widgets/DBNavigator.h"
#include "support/ScriptedUi.h"

#include <QFile>
#include <QHeaderView>
#include <QTableView>
#include <QToolButton>

namespace shelvix::labels {

namespace {

class LabelGridTest : public LabelTableFixture
{
protected:
    void SetUp() override
    {
        LabelTableFixture::SetUp();
        // Two rows in store 0001, one of them with no price, and one row in 0002; the tests open
        // the 0001 format 1 slice unless they change the filter.
        addRows({{"a", "0001", "1", 12.5}, {"b", "0001", "1", {}}, {"c", "0002", "1", 3}});
    }

    QString cell(int row, int column)
    {
        // Reads the text the model shows for a cell, which is what a user sees in the view.
        return grid->model().data(grid->model().index(row, column), Qt::DisplayRole).toString();
    }

    // One flag per navigator button, in button order: first, prior, next, last, insert, delete,
    // edit, post, cancel, refresh.
    std::vector<bool> enabled()
    {
        std::vector<bool> list;
        for (int b = 0; b < DBNavigator::ButtonCount; ++b)
            list.push_back(navigator->button(DBNavigator::Button(b))->isEnabled());
        return list;
    }

    // Members are built in declaration order, so tblLabel exists before dsLabel takes it by
    // reference, and the grid and navigator come after both; they are destroyed in the reverse
    // order.
    test::ScriptedUi ui;
    LabelTable tblLabel;
    LabelDataSource dsLabel{tblLabel};
    QTableView view;
    std::unique_ptr<LabelGrid> grid = std::make_unique<LabelGrid>(view, dsLabel, ui.services);
    std::unique_ptr<DBNavigator> navigator = std::make_unique<DBNavigator>(dsLabel, ui.services);
};

TEST_F(LabelGridTest, TenReadOnlyColumnsOverTheFilteredRows)
{
    // While the table is closed, the model reports no rows.
    EXPECT_EQ(grid->model().rowCount(), 0); // closed table: empty grid
    openFiltered(tblLabel, QStringLiteral("0001"), 1);
    const QStringList titles = {"Scan Code", "Name",  "Unit",  "Group", "Department",
                                "Category",  "Brand", "Color", "Size",  "Price"};
    ASSERT_EQ(grid->model().columnCount(), 10);
    for (int c = 0; c < 10; ++c)
        EXPECT_EQ(grid->model().headerData(c, Qt::Horizontal, Qt::DisplayRole).toString(),
                  titles[c]);
    EXPECT_EQ(grid->model().rowCount(), 2);
    EXPECT_EQ(cell(0, 0), QStringLiteral("a"));
    // Prices show with two decimals, and a row with no price shows an empty cell rather than 0.00.
    EXPECT_EQ(cell(0, 9), QStringLiteral("12.50"));
    EXPECT_EQ(cell(1, 9), QString());
    EXPECT_FALSE(grid->model().flags(grid->model().index(0, 0)) & Qt::ItemIsEditable);
    EXPECT_FALSE(view.horizontalHeader()->sectionsClickable());
    EXPECT_EQ(view.horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    // Widths in characters: Name is twice Scan Code, Unit half of it.
    EXPECT_NEAR(view.columnWidth(1) - 4, 2 * (view.columnWidth(0) - 4), 1);
    EXPECT_NEAR(view.columnWidth(2) - 4, (view.columnWidth(0) - 4) / 2.0, 1);

    // An inserted row shows at the end at once; the grid follows the current row.
    tblLabel.append();
    // The appended row is shown at once, before any post, and the view's current row moves to it.
    EXPECT_EQ(grid->model().rowCount(), 3);
    EXPECT_EQ(view.currentIndex().row(), 2);
    tblLabel.fieldByName(QStringLiteral("SCANCODE")).setAsString(QStringLiteral("new"));
    EXPECT_EQ(cell(2, 0), QStringLiteral("new"));
    // Cancel takes the unposted row out of the grid again.
    tblLabel.cancel();
    EXPECT_EQ(grid->model().rowCount(), 2);

    // Another slice replaces the rows.
    tblLabel.setFilter(labelFilter(QStringLiteral("0002"), 1));
    // The new filter replaces the rows; the 0002 row's price of 3 shows as "3.00".
    EXPECT_EQ(grid->model().rowCount(), 1);
    EXPECT_EQ(cell(0, 9), QStringLiteral("3.00"));
}

TEST_F(LabelGridTest, SelectedIndexMovesTheCurrentColumn)
{
    openFiltered(tblLabel, QStringLiteral("0001"), 1);
    // Choosing a cell moves the table to that row and makes its column the selected index; setting
    // the index back moves only the column and keeps the row.
    view.setCurrentIndex(grid->model().index(1, 4));
    EXPECT_EQ(tblLabel.currentRow(), 1);
    EXPECT_EQ(grid->selectedIndex(), 4);
    grid->setSelectedIndex(0);
    EXPECT_EQ(view.currentIndex().column(), 0);
    EXPECT_EQ(view.currentIndex().row(), 1);
}

// While the table's controls are disabled (nested), the grid and the navigator stay as they
// were; enabling them brings both up to date at once.
TEST_F(LabelGridTest, DisabledControlsCatchUpWhenEnabledAgain)
{
    openFiltered(tblLabel, QStringLiteral("0001"), 1);
    const std::vector<bool> browsing = enabled();
    // Two disables need two enables. Until the second enable, the grid keeps its two rows and the
    // buttons keep their browse state, even though a row is posted and an insert has begun.
    tblLabel.disableControls();
    tblLabel.disableControls();
    tblLabel.append();
    tblLabel.fieldByName(QStringLiteral("SCANCODE")).setAsString(QStringLiteral("d"));
    tblLabel.fieldByName(QStringLiteral("LOCCODE")).setAsString(QStringLiteral("0001"));
    tblLabel.fieldByName(QStringLiteral("FORMAT")).setAsString(QStringLiteral("1"));
    tblLabel.post();
    tblLabel.append();
    EXPECT_EQ(grid->model().rowCount(), 2);
    EXPECT_EQ(enabled(), browsing);
    tblLabel.enableControls();
    EXPECT_EQ(grid->model().rowCount(), 2) << "still disabled once";

    tblLabel.enableControls();
    // After the last enable the grid shows a, b, the posted d and the pending insert; the current
    // row is the insert at index 3, and Post is enabled.
    EXPECT_EQ(grid->model().rowCount(), 4) << "three rows and the one being inserted";
    EXPECT_EQ(cell(2, 0), QStringLiteral("d"));
    EXPECT_EQ(view.currentIndex().row(), 3);
    EXPECT_TRUE(navigator->button(DBNavigator::nbPost)->isEnabled());
    // An enable with no disable left to match changes nothing.
    tblLabel.enableControls(); // one too many: nothing happens
    EXPECT_EQ(grid->model().rowCount(), 4);
}

TEST_F(LabelGridTest, NavigatorButtonsFollowTheState)
{
    using B = DBNavigator;
    // first prior next last insert delete edit post cancel refresh
    EXPECT_EQ(enabled(), std::vector<bool>(10, false));
    // Closed, all ten buttons are off. Open on the first row, First and Prior are off, and Post
    // and Cancel stay off until an edit or insert.
    openFiltered(tblLabel, QStringLiteral("0001"), 1);
    EXPECT_EQ(enabled(),
              std::vector<bool>({false, false, true, true, true, true, true, false, false, true}));
    // On the last row, Next and Last turn off and First and Prior turn on.
    navigator->BtnClick(B::nbLast);
    EXPECT_EQ(enabled(),
              std::vector<bool>({true, true, false, false, true, true, true, false, false, true}));
    // During an insert, Edit turns off and Post and Cancel turn on.
    navigator->BtnClick(B::nbInsert);
    EXPECT_EQ(tblLabel.state(), LabelTable::State::Insert);
    EXPECT_EQ(enabled(),
              std::vector<bool>({true, true, true, true, true, true, false, true, true, true}));
    navigator->BtnClick(B::nbCancel);
    navigator->BtnClick(B::nbEdit);
    EXPECT_EQ(tblLabel.state(), LabelTable::State::Edit);
    navigator->BtnClick(B::nbPost);
    EXPECT_EQ(tblLabel.state(), LabelTable::State::Browse);

    // Delete asks first; No keeps the row, Yes deletes it.
    navigator->BtnClick(B::nbFirst);
    // Each Delete asks one Yes/No question, and the queued answer decides it; the No leaves both
    // rows in place.
    ui.messages.queueAnswer(platform::MessageService::Answer::No);
    navigator->BtnClick(B::nbDelete);
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].text, QStringLiteral("Delete record?"));
    EXPECT_EQ(ui.messages.shown()[0].buttons, platform::MessageService::Buttons::YesNo);
    EXPECT_EQ(tblLabel.recordCount(), 2);
    ui.messages.queueAnswer(platform::MessageService::Answer::Yes);
    navigator->BtnClick(B::nbDelete);
    EXPECT_EQ(tblLabel.recordCount(), 1);
    ui.messages.queueAnswer(platform::MessageService::Answer::Yes);
    // With the slice empty, only Insert, Edit and Refresh stay enabled.
    navigator->BtnClick(B::nbDelete);
    EXPECT_EQ(enabled(), std::vector<bool>(
                             {false, false, false, false, true, false, true, false, false, true}));
}

TEST_F(LabelGridTest, NavigatorErrorsShowInTheStandardErrorBox)
{
    openFiltered(tblLabel, QStringLiteral("0001"), 1);
    // Truncating the file to zero bytes makes the refresh fail; the navigator catches the error
    // and shows it as one error message that names the damage.
    QFile file(path()); // another program damages the file: the refresh cannot read it
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    navigator->BtnClick(DBNavigator::nbRefresh);
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].icon, platform::MessageService::Icon::Error);
    EXPECT_TRUE(ui.messages.shown()[0].text.contains(QLatin1String("damaged")));
}

TEST_F(LabelGridTest, RowReaderGivesTheFilteredRowsWithThePriceSplit)
{
    // The calc handler sets PRICE_DOLLOR, so the reader's text for that field comes from the
    // calculated value of each row it reads.
    tblLabel.setOnCalcFields([](LabelTable& t) {
        t.fieldByName(QStringLiteral("PRICE_DOLLOR")).setAsString(QStringLiteral("whole"));
    });
    openFiltered(tblLabel, QStringLiteral("0001"), 1);
    LabelRowReader reader(dsLabel);
    EXPECT_EQ(reader.rowCount(), 2);
    // 26 names: the stored fields together with the calculated ones, such as PRICE_DOLLOR.
    EXPECT_EQ(reader.fieldNames().size(), 26);
    EXPECT_EQ(reader.text(0, QStringLiteral("PRICE")), QStringLiteral("12.50"));
    EXPECT_EQ(reader.text(1, QStringLiteral("SCANCODE")), QStringLiteral("b"));
    EXPECT_EQ(reader.text(1, QStringLiteral("PRICE_DOLLOR")), QStringLiteral("whole"));
    // Reading every row through the reader leaves the table's current row at the first one.
    EXPECT_EQ(tblLabel.currentRow(), 0);
}

} // namespace

} // namespace shelvix::labels
