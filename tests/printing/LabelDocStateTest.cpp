/*
 * Tests the dialog's two states. Browsing shows the list with New, Rename and Default enabled;
 * editing shows the name box with Save and Cancel enabled. Each case picks a list position, may
 * enter editing through New or Rename, clicks one button, then checks the state, the edit marker,
 * the name box text and any message. Separate tests check that Cancel writes nothing, where every
 * control sits, and closing by Cancel or by Escape.
 */
#include "LabelDocFixture.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

namespace shelvix {

namespace {

enum class Start
{
    Browsing,
    EditingNew,
    EditingRename
};
enum class Button
{
    New,
    Rename,
    Save,
    Cancel,
    Default
};

struct StateCase
{
    const char* name;
    Start start;
    Button button;
    int selected; // position chosen in the list before the click
    bool editingAfter;
    // "N" after New, "R" after Rename, empty while browsing. The cases show Save keeping it and
    // Cancel clearing it.
    const char* markerAfter;
    const char* editTextAfter;
    const char* message; // box shown, if any
};

void PrintTo(const StateCase& c, std::ostream* os)
{
    *os << c.name;
}

class EditStateTest : public LabelDocFixture, public ::testing::WithParamInterface<StateCase>
{
protected:
    // Default is returned after the switch, so every enum value yields a button and the switch
    // needs no default label.
    QToolButton* button(Button b) const
    {
        switch (b) {
        case Button::New:
            return dialog->SBtnNew;
        case Button::Rename:
            return dialog->SBtnRename;
        case Button::Save:
            return dialog->SBtnSave;
        case Button::Cancel:
            return dialog->SBtnCancel;
        case Button::Default:
            break;
        }
        return dialog->SBtnDefault;
    }

    // While editing, the list hides and the name box shows in its place, and only Save and Cancel
    // of the small buttons are enabled. Browsing is the reverse.
    void expectButtons(bool editing) const
    {
        EXPECT_EQ(dialog->CBoxReport->isHidden(), editing);
        EXPECT_EQ(dialog->edtReport->isHidden(), !editing);
        EXPECT_EQ(dialog->SBtnSave->isEnabled(), editing);
        EXPECT_EQ(dialog->SBtnCancel->isEnabled(), editing);
        EXPECT_EQ(dialog->SBtnNew->isEnabled(), !editing);
        EXPECT_EQ(dialog->SBtnRename->isEnabled(), !editing);
        EXPECT_EQ(dialog->SBtnDefault->isEnabled(), !editing);
        // Preview, Print, Cancel and the designer box stay usable in both states.
        for (QWidget* always :
             {static_cast<QWidget*>(dialog->BitBtn1), static_cast<QWidget*>(dialog->BitBtn3),
              static_cast<QWidget*>(dialog->BitBtn2), static_cast<QWidget*>(dialog->cbDesign)})
            EXPECT_TRUE(always->isEnabled());
    }
};

TEST_P(EditStateTest, MovesBetweenBrowsingAndEditing)
{
    const auto& c = GetParam();
    // A list without a default template file, so that Save of a new name writes nothing.
    giveReportIni("[Re-Print Shelf Label 03]\nREPORT_COUNT=1\n1=Small\n");
    auto& d = open();
    // Sets the position before any click; -1 clears the selection.
    d.CBoxReport->setCurrentIndex(c.selected);
    if (c.start == Start::EditingNew)
        QTest::mouseClick(d.SBtnNew, Qt::LeftButton);
    if (c.start == Start::EditingRename) {
        // A rename starts from position 1, because position 0 is refused as the default entry.
        d.CBoxReport->setCurrentIndex(1);
        QTest::mouseClick(d.SBtnRename, Qt::LeftButton);
    }
    if (c.start != Start::Browsing)
        d.edtReport->setText("typed");
    // Drops boxes shown during setup, so only the message of the clicked button is checked.
    ui.messages.clear();

    QTest::mouseClick(button(c.button), Qt::LeftButton);

    EXPECT_EQ(d.isEditing(), c.editingAfter);
    expectButtons(c.editingAfter);
    EXPECT_EQ(d.editMarker(), QString(c.markerAfter));
    EXPECT_EQ(d.edtReport->text(), QString(c.editTextAfter));
    if (c.message) {
        ASSERT_EQ(shownTexts().size(), 1);
        // Matched by prefix, because the save error ends with the template path inside the
        // temporary folder.
        EXPECT_TRUE(shownTexts()[0].startsWith(c.message)) << shownTexts()[0].toStdString();
    } else {
        EXPECT_TRUE(shownTexts().isEmpty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EditStateTest,
    ::testing::Values(
        StateCase{"newStartsAnEmptyName", Start::Browsing, Button::New, 1, true, "N", "", nullptr},
        StateCase{"renameStartsWithTheName", Start::Browsing, Button::Rename, 1, true, "R", "Small",
                  nullptr},
        StateCase{"renameOfTheDefaultIsRefused", Start::Browsing, Button::Rename, 0, false, "", "",
                  "Default Report Not Allow To Rename !"},
        StateCase{"renameWithNoSelectionPasses", Start::Browsing, Button::Rename, -1, true, "R", "",
                  nullptr},
        StateCase{"cancelForgetsTheName", Start::EditingNew, Button::Cancel, 1, false, "", "",
                  nullptr},
        StateCase{"saveKeepsNameAndMarker", Start::EditingNew, Button::Save, 1, false, "N", "typed",
                  "Default Report Not Exists !\r\nNo additional report to be create.\r\n"},
        StateCase{"cancelOfARename", Start::EditingRename, Button::Cancel, 1, false, "", "",
                  nullptr},
        StateCase{"defaultStaysBrowsing", Start::Browsing, Button::Default, 1, false, "", "",
                  "Small Set As Default Report ?"}),
    [](const auto& info) { return std::string(info.param.name); });

// Cancel after New leaves Report.ini byte for byte unchanged and keeps the stored default
// selected.
TEST_F(LabelDocFixture, NewThenCancelWritesNothingAndKeepsTheSelection)
{
    giveReportIni("[Re-Print Shelf Label 03]\nREPORT_COUNT=1\n1=Small\nDEFAULT_REPORT=1\n");
    const QByteArray before = test::TestFiles::read(reportIni());
    auto& d = open();
    QTest::mouseClick(d.SBtnNew, Qt::LeftButton);
    d.edtReport->setText("Promo");
    QTest::mouseClick(d.SBtnCancel, Qt::LeftButton);
    EXPECT_EQ(d.CBoxReport->currentIndex(), 1);
    EXPECT_EQ(test::TestFiles::read(reportIni()), before);
}

TEST_F(LabelDocFixture, HasEveryControlInItsPlace)
{
    auto& d = open();
    EXPECT_EQ(d.windowTitle(), "Listing");
    // Sizes and places are in pixels and must match exactly. The list is one pixel wider than the
    // name box placed over it.
    EXPECT_EQ(d.size(), QSize(422, 114));
    const std::pair<QWidget*, QRect> places[] = {
        {d.CBoxReport, {8, 60, 193, 21}},   {d.edtReport, {8, 60, 192, 21}},
        {d.SBtnSave, {200, 60, 23, 21}},    {d.SBtnCancel, {224, 60, 23, 21}},
        {d.SBtnDefault, {248, 60, 23, 21}}, {d.SBtnRename, {272, 60, 23, 21}},
        {d.SBtnNew, {296, 60, 23, 21}},     {d.cbDesign, {8, 88, 121, 17}},
        {d.BitBtn1, {336, 16, 75, 25}},     {d.BitBtn3, {336, 48, 75, 25}},
        {d.BitBtn2, {336, 80, 75, 25}},
    };
    for (const auto& [widget, geometry] : places)
        EXPECT_EQ(widget->geometry(), geometry) << widget->objectName().toStdString();
    const std::pair<QToolButton*, const char*> tips[] = {{d.SBtnSave, "Save"},
                                                         {d.SBtnCancel, "Cancel"},
                                                         {d.SBtnDefault, "Default"},
                                                         {d.SBtnRename, "Rename"},
                                                         {d.SBtnNew, "New"}};
    for (const auto& [button, tip] : tips)
        EXPECT_EQ(button->toolTip(), tip);
    EXPECT_EQ(d.BitBtn1->text(), "Preview");
    EXPECT_TRUE(d.BitBtn1->isDefault());
    EXPECT_EQ(d.BitBtn3->text(), "Print");
    EXPECT_EQ(d.BitBtn2->text(), "Cancel");
    EXPECT_EQ(d.cbDesign->text(), "Report Designer");
    EXPECT_FALSE(d.cbDesign->isChecked());
}

// Both ways close the dialog as rejected.
TEST_F(LabelDocFixture, CancelAndEscapeCloseWithResultCancel)
{
    auto& d = open();
    d.show();
    QTest::mouseClick(d.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());

    auto& again = open();
    again.show();
    // Sets the global dialog reference so the test can check that closing resets it to null.
    dlgLabelDoc = &again;
    QTest::keyClick(&again, Qt::Key_Escape);
    EXPECT_EQ(again.result(), QDialog::Rejected);
    EXPECT_EQ(dlgLabelDoc, nullptr) << "closing clears the global reference";
}

} // namespace

} // namespace shelvix
