/*
 * Checks the drop-down box's events. A choice made by the program fires no activated signal, typed
 * characters are dropped while arrow keys choose, a pick from the list fires activated and then
 * closedUp, and closing without a pick fires closedUp alone. The fixture gives the box three items
 * and a key handler that blanks every typed character. It shows and focuses the box, so key events
 * reach it. Clicking an empty box is tested on its own box, since it needs no items.
 */
#include "platform/ui/DropDownBox.h"

#include "support/TestWait.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace shelvix::platform {

namespace {

struct DropDownBoxTest : ::testing::Test
{
    DropDownBoxTest()
    {
        box.addItems({"1", "2", "3"});
        // The handler replaces each typed character with a null QChar; the typing test shows that
        // such keys then change nothing.
        box.setKeyPressHandler([](QChar& key) { key = QChar(); });
        box.show();
        box.setFocus();
    }
    DropDownBox box;
};

TEST_F(DropDownBoxTest, AChoiceByTheProgramRunsNoChangeHandler)
{
    QSignalSpy changed(&box, &QComboBox::activated);
    box.choose(2);
    EXPECT_EQ(box.currentIndex(), 2);
    // Each index out of range, including −1, leaves no current item rather than keeping the last
    // one.
    for (int outOfRange : {-1, 3, 100}) {
        box.choose(outOfRange);
        EXPECT_EQ(box.currentIndex(), -1);
    }
    EXPECT_EQ(changed.count(), 0);
}

TEST_F(DropDownBoxTest, TypedCharactersAreDiscardedButArrowKeysChoose)
{
    box.choose(0);
    QSignalSpy changed(&box, &QComboBox::activated);
    // With the handler blanking characters, "3 x" does not jump to item "3", and the index stays
    // 0.
    QTest::keyClicks(&box, "3 x");
    EXPECT_EQ(box.currentIndex(), 0);
    EXPECT_EQ(changed.count(), 0);

    // Arrow keys bypass the character handler; Down moves from item 0 to item 1 and counts as a
    // user change.
    QTest::keyClick(&box, Qt::Key_Down);
    EXPECT_EQ(box.currentIndex(), 1);
    EXPECT_EQ(changed.count(), 1);
}

TEST_F(DropDownBoxTest, APickFromTheListIsAChangeAndThenACloseUp)
{
    box.choose(0);
    std::vector<std::pair<QString, int>> events;
    QObject::connect(&box, &QComboBox::activated, [&] {
        events.push_back({"change", box.currentIndex()});
    });
    QObject::connect(&box, &DropDownBox::closedUp, [&] {
        events.push_back({"closeUp", box.currentIndex()});
    });

    box.showPopup();
    QAbstractItemView* list = box.view();
    ASSERT_TRUE(list->isVisible());
    list->setCurrentIndex(box.model()->index(1, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // Both events may arrive only after the event loop runs, so the test waits for them instead of
    // checking at once.
    ASSERT_TRUE(test::waitUntil([&] { return events.size() >= 2; }));
    EXPECT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0], std::make_pair(QString("change"), 1));
    EXPECT_EQ(events[1], std::make_pair(QString("closeUp"), 1));
}

TEST_F(DropDownBoxTest, ClosingTheListWithoutAChoiceIsACloseUpOnly)
{
    box.choose(1);
    QSignalSpy changed(&box, &QComboBox::activated);
    QSignalSpy closed(&box, &DropDownBox::closedUp);
    box.showPopup();
    box.hidePopup();
    ASSERT_TRUE(test::waitUntil([&] { return closed.count() >= 1; }));
    EXPECT_EQ(changed.count(), 0);
    EXPECT_EQ(box.currentIndex(), 1);
}

TEST(DropDownBoxEmptyTest, ClickingAnEmptyBoxIsACloseUp)
{
    DropDownBox box;
    box.show();
    QSignalSpy closed(&box, &DropDownBox::closedUp);
    // With no items there is nothing to pick, yet a click still ends in exactly one closedUp and
    // no current item.
    QTest::mouseClick(&box, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return closed.count() >= 1; }));
    EXPECT_EQ(closed.count(), 1);
    EXPECT_EQ(box.currentIndex(), -1);
}

} // namespace

} // namespace shelvix::platform
