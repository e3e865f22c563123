/*
 * Checks the main label window against a test program folder. The tests cover how it loads
 * Handix.ini and Shelvix.ini, how the format, code kind and description boxes save the operator's
 * choice, and how the grid shows the slice of the label table for the default store and chosen
 * format. They also cover scanned codes, Clear All, import, print and the navigator. The window is
 * built only when a test calls open, so a test can first write settings or a label table with
 * giveLabelTable. storedRows reads the table file back with a fresh reader, so it sees what was
 * written, not only what the grid shows.
 */
#include "labels/pos/PosMasterData.h"
#include "labels/shelf/ShelfFileImport.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelTableLayout.h"
#include "labels/table/LabelText.h"
#include "labels/widgets/DBNavigator.h"
#include "labels/widgets/PriceLevelLookupBox.h"
#include "platform/ui/DropDownBox.h"
#include "printing/dlg_LabelDoc.h"
#include "shell/frm_MainMenu.h"
#include "support/ProgramFolder.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"
#include "support/TestWait.h"
#include "tool/DemoFolder.h"
#include "tool/PosDatabaseMaker.h"

#include <QApplication>
#include <QDir>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <array>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace shelvix {

namespace {

class MainMenuTest : public ::testing::Test
{
protected:
    // folder already ends with a separator and is joined straight to file names, while dir.path()
    // takes "/Labels".
    MainMenuTest() { folder = dir.folder(); }

    TfrmMainMenu& open()
    {
        // A second call destroys the earlier window as the new one replaces it.
        window = std::make_unique<TfrmMainMenu>(ui.services, dir.path());
        return *window;
    }

    QStringList entries(const QComboBox* box) const
    {
        QStringList texts;
        for (int i = 0; i < box->count(); ++i)
            texts << box->itemText(i);
        return texts;
    }

    // A label table in the template folder holding rows of (scan code, store, format).
    void giveLabelTable(const std::vector<std::array<QString, 3>>& rows)
    {
        // An empty row list still creates the table file, which is enough for the window to report
        // LabelTableMissing as 0.
        QDir().mkpath(dir.path() + "/Labels");
        labels::LabelTableLayout::create(dir.path() + "/Labels/Shelvix.DB");
        labels::LabelTable writer;
        writer.setDatabaseName(dir.path() + "/Labels/");
        writer.open();
        std::vector<std::vector<std::pair<labels::LabelField*, QVariant>>> records;
        records.reserve(rows.size());
        // Only scan code, store and format are filled; every other field stays as the table leaves
        // a new row.
        for (const auto& [code, store, format] : rows)
            records.push_back({{&writer.fieldByName("SCANCODE"), code},
                               {&writer.fieldByName("LOCCODE"), store},
                               {&writer.fieldByName("FORMAT"), format}});
        writer.appendRows(records);
    }

    QStringList gridScanCodes(const TfrmMainMenu& w) const
    {
        QStringList codes;
        const auto* model = w.wwDBGrid1->model();
        for (int row = 0; row < model->rowCount(); ++row)
            codes << model->index(row, 0).data().toString();
        return codes;
    }

    // Every row of the label table file, in file order, as (scan code, store, format, name).
    std::vector<std::array<QString, 4>> storedRows() const
    {
        labels::LabelTable reader;
        reader.setDatabaseName(dir.path() + "/Labels/");
        reader.open();
        std::vector<std::array<QString, 4>> rows;
        for (reader.first(); !reader.eof(); reader.next())
            rows.push_back({reader.fieldByName("SCANCODE").asString(),
                            reader.fieldByName("LOCCODE").asString(),
                            reader.fieldByName("FORMAT").asString(),
                            reader.fieldByName("NAME").asString()});
        return rows;
    }

    void scan(TfrmMainMenu& w, const QString& code)
    {
        // Setting the whole text and pressing Return stands for a scanner that types a code and
        // ends it with Enter.
        w.Edit1->setText(code);
        QTest::keyClick(w.Edit1, Qt::Key_Return);
    }

    int storedLabelPosition() const
    {
        // -99 means that DEFAULT_LABEL is absent, which lets the waiting tests see when the window
        // writes the file again.
        return platform::IniFile(folder + "Handix.ini")
            .readInteger("GENERAL", "DEFAULT_LABEL", -99);
    }

    test::ProgramFolder dir;
    QString folder;
    test::ScriptedUi ui;
    std::unique_ptr<TfrmMainMenu> window;
};

TEST_F(MainMenuTest, LoadsTheSettingsIntoTheWindow)
{
    // TEMPLATE_FILE_PATH points to a folder with no table, so LabelTableMissing is 1 while the
    // rest still loads.
    test::TestFiles::write(folder + "Handix.ini",
                           "[GENERAL]\r\nTEMPLATE_FILE_PATH=/srv/labels\r\n"
                           "DEFAULT_DESC=2\r\nDEFAULT_SCANCODE=3\r\nDEFAULT_LABEL=1\r\n");
    const QByteArray before = test::TestFiles::read(folder + "Handix.ini");
    auto& w = open();

    EXPECT_EQ(w.AppPath, folder);
    EXPECT_EQ(w.DefaultStore, "0001");
    EXPECT_EQ(w.LabelTablePath, "/srv/labels/Shelvix.DB");
    EXPECT_EQ(w.LabelTableMissing, 1);
    EXPECT_EQ(w.StatusPanel0->text(), "Default Store : 0001");
    EXPECT_EQ(w.StatusPanel1->text(), "Database : /srv/labels/Shelvix.DB");
    EXPECT_EQ(entries(w.ComboBox1), QStringList({"1", "2", "3"}));
    // DEFAULT_LABEL=1 is a position: the second entry, format 2, named Promotion in the folder's
    // Shelvix.ini.
    EXPECT_EQ(w.labelFormatNumber(), 2);
    EXPECT_EQ(w.Label2->text(), "Promotion");
    // Stored positions pick entries by index: DEFAULT_DESC 2 is the third description and
    // DEFAULT_SCANCODE 3 is the fourth code kind.
    EXPECT_EQ(w.ComboBox2->currentIndex(), 2);
    EXPECT_EQ(w.ComboBox3->currentText(), "Multiple Barcode");
    EXPECT_EQ(w.ComboBox4->currentText(), "Normal Price");
    EXPECT_FALSE(w.wwDBLookupCombo1->text().isEmpty()) << "the first price level is shown";
    EXPECT_TRUE(ui.messages.shown().empty());
    EXPECT_EQ(test::TestFiles::read(folder + "Handix.ini"), before)
        << "choices made by the program run no change handler";
}

struct FormatListCase
{
    const char* name;
    QByteArray shelvixIni; // null: no file
    // Null leaves DEFAULT_LABEL as the program folder has it.
    const char* defaultLabel;
    QStringList entries;
    int formatNumber;
    QString caption;
};

// Gives gtest the case name to print in place of a byte dump of the struct.
void PrintTo(const FormatListCase& c, std::ostream* os)
{
    *os << c.name;
}

class FormatListTest : public MainMenuTest, public ::testing::WithParamInterface<FormatListCase>
{
};

TEST_P(FormatListTest, ListsTheFormatsThatHaveANameAndChoosesTheStoredOne)
{
    const auto& c = GetParam();
    QFile::remove(folder + "Shelvix.ini");
    if (!c.shelvixIni.isNull())
        test::TestFiles::write(folder + "Shelvix.ini", c.shelvixIni);
    if (c.defaultLabel)
        platform::IniFile(folder + "Handix.ini")
            .writeString("GENERAL", "DEFAULT_LABEL", c.defaultLabel);
    auto& w = open();
    EXPECT_EQ(entries(w.ComboBox1), c.entries);
    EXPECT_EQ(w.labelFormatNumber(), c.formatNumber);
    EXPECT_EQ(w.Label2->text(), c.caption);
}

// Only keys 01 to 05 with a non-empty name are listed, shown without the leading zero, and
// DEFAULT_LABEL is a position in that list. In positionPastTheEnd, position 2 has no entry, so the
// format is 0 and the caption is the name stored under 00. A negative position gives format 0 and
// no caption. "two" acts as position 0, and "0x1" as position 1.
INSTANTIATE_TEST_SUITE_P(
    Cases, FormatListTest,
    ::testing::Values(
        FormatListCase{"allFive",
                       "[LABEL_FORMAT]\n01=A\n02=B\n03=C\n04=D\n05=E\n",
                       "4",
                       {"1", "2", "3", "4", "5"},
                       5,
                       "E"},
        FormatListCase{"zeroAndSixAreNeverListed",
                       "[LABEL_FORMAT]\n00=Z\n01=A\n06=F\n07=G\n",
                       nullptr,
                       {"1"},
                       1,
                       "A"},
        FormatListCase{
            "emptyNamesAreNotListed", "[LABEL_FORMAT]\n01=\n02=B\n", nullptr, {"2"}, 2, "B"},
        FormatListCase{"noFile", QByteArray(), "2", {}, 0, ""},
        FormatListCase{"noNames", "[LABEL_FORMAT]\n01=\n", nullptr, {}, 0, ""},
        FormatListCase{"positionPastTheEnd",
                       "[LABEL_FORMAT]\n00=Zero\n01=A\n02=B\n",
                       "2",
                       {"1", "2"},
                       0,
                       "Zero"},
        FormatListCase{"negativePosition", "[LABEL_FORMAT]\n01=A\n", "-1", {"1"}, 0, ""},
        FormatListCase{
            "positionNotANumber", "[LABEL_FORMAT]\n01=A\n02=B\n", "two", {"1", "2"}, 1, "A"},
        FormatListCase{"hexPosition", "[LABEL_FORMAT]\n01=A\n02=B\n", "0x1", {"1", "2"}, 2, "B"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(MainMenuTest, AnOutOfRangeStoredPositionLeavesABoxWithNoChoice)
{
    // 9 lies past the four code kinds and -3 below zero; both leave the box with no entry chosen.
    platform::IniFile(folder + "Handix.ini").writeInteger("GENERAL", "DEFAULT_SCANCODE", 9);
    platform::IniFile(folder + "Handix.ini").writeInteger("GENERAL", "DEFAULT_DESC", -3);
    auto& w = open();
    EXPECT_EQ(w.ComboBox3->currentIndex(), -1);
    EXPECT_EQ(w.ComboBox2->currentIndex(), -1);
}

TEST_F(MainMenuTest, TheOperatorsFormatChoiceIsSavedAtOnceAndShown)
{
    auto& w = open();
    w.ComboBox1->setFocus();
    // Down moves from position 0 to position 1, and the new position is written to DEFAULT_LABEL
    // at once.
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(w.labelFormatNumber(), 2);
    EXPECT_EQ(storedLabelPosition(), 1);
    EXPECT_EQ(w.Label2->text(), "Promotion");
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(storedLabelPosition(), 2);
    EXPECT_EQ(w.Label2->text(), "Peg");
}

TEST_F(MainMenuTest, ClosingTheListWithoutAChoiceWritesTheSamePositionAgain)
{
    auto& w = open();
    // Without the file, a later read of DEFAULT_LABEL gives -99 until the window writes it again.
    QFile::remove(folder + "Handix.ini");
    w.ComboBox1->showPopup();
    w.ComboBox1->hidePopup();
    // The write may land after hidePopup returns, so the test waits for it.
    ASSERT_TRUE(test::waitUntil([&] { return storedLabelPosition() != -99; }));
    EXPECT_EQ(storedLabelPosition(), 0);
}

// With no format named the box is empty; opening it still stores "no format" (-1).
TEST_F(MainMenuTest, ClickingTheEmptyFormatBoxStoresNoFormat)
{
    // With no Shelvix.ini no format has a name, so the box has no entries.
    QFile::remove(folder + "Shelvix.ini");
    auto& w = open();
    ASSERT_EQ(w.ComboBox1->count(), 0);
    QFile::remove(folder + "Handix.ini");
    QTest::mouseClick(w.ComboBox1, Qt::LeftButton);
    ASSERT_TRUE(test::waitUntil([&] { return storedLabelPosition() != -99; }));
    EXPECT_EQ(storedLabelPosition(), -1);
}

TEST_F(MainMenuTest, TypingIntoTheDropDownBoxesChangesNothing)
{
    const QByteArray before = test::TestFiles::read(folder + "Handix.ini");
    auto& w = open();
    for (platform::DropDownBox* box : {w.ComboBox1, w.ComboBox3, w.ComboBox4}) {
        const int chosen = box->currentIndex();
        box->setFocus();
        // A digit, letters, a space and Enter are typed into each box; none of them moves the
        // chosen entry or writes the file.
        QTest::keyClicks(box, "2Pm \r");
        EXPECT_EQ(box->currentIndex(), chosen) << box->objectName().toStdString();
    }
    EXPECT_EQ(test::TestFiles::read(folder + "Handix.ini"), before);
}

TEST_F(MainMenuTest, TheCodeKindAndDescriptionChoicesAreSaved)
{
    auto& w = open();
    w.ComboBox2->setFocus();
    QTest::keyClick(w.ComboBox2, Qt::Key_Down);
    EXPECT_EQ(platform::IniFile(folder + "Handix.ini").readInteger("GENERAL", "DEFAULT_DESC", -99),
              1);
}

TEST_F(MainMenuTest, ARefusedSettingsWriteIsShownAndLeavesThePreviousFormatInForce)
{
    giveLabelTable({});
    auto& w = open();
    // A read-only Handix.ini makes the write fail, so format 1 must stay in force everywhere it is
    // used.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "Handix.ini").constData(), 0444), 0);
    w.ComboBox1->setFocus();
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);

    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].text, "Unable to write to " + folder + "Handix.ini.");
    EXPECT_EQ(ui.messages.shown()[0].title, "Quarvo POS Shelf Label Utility");
    // The box, the caption, the filter and new rows all stay on the format in force.
    EXPECT_EQ(w.ComboBox1->currentText(), "1") << "the box goes back to the format in force";
    EXPECT_EQ(w.labelFormatNumber(), 1);
    EXPECT_EQ(w.Label2->text(), "Shelf");
    EXPECT_EQ(w.tblLabel->filter(), "LocCode='0001' And Format=1");
    scan(w, PosDatabaseMaker::pluCode(12));
    // The row stored after the scan takes format 1, the format in force, not the refused 2.
    ASSERT_EQ(storedRows().size(), 1u);
    EXPECT_EQ(storedRows()[0][2], "1");

    // Once the file can be written again, the next choice is taken whole.
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "Handix.ini").constData(), 0644), 0);
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(w.labelFormatNumber(), 2);
    EXPECT_EQ(w.Label2->text(), "Promotion");
    EXPECT_EQ(w.tblLabel->filter(), "LocCode='0001' And Format=2");
}

// With gaps among the named formats, the format used is the number the entry shows.
TEST_F(MainMenuTest, TheFormatUsedIsTheNumberTheEntryShows)
{
    test::TestFiles::write(folder + "Shelvix.ini",
                           "[LABEL_FORMAT]\r\n02=Promotion\r\n05=Clearance\r\n");
    // Rows of formats 1, 2 and 5 show that the grid follows the format number, not the list
    // position.
    giveLabelTable({{"two", "0001", "2"}, {"one", "0001", "1"}, {"five", "0001", "5"}});
    auto& w = open();
    EXPECT_EQ(entries(w.ComboBox1), QStringList({"2", "5"}));
    EXPECT_EQ(w.labelFormatNumber(), 2);
    EXPECT_EQ(w.Label2->text(), "Promotion");
    EXPECT_EQ(gridScanCodes(w), QStringList{"two"});

    w.ComboBox1->setFocus();
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    // Position 1 in the list of 2 and 5 is format 5: DEFAULT_LABEL stores the index, and the
    // entry's text gives the format.
    EXPECT_EQ(storedLabelPosition(), 1) << "DEFAULT_LABEL stays the position";
    EXPECT_EQ(w.labelFormatNumber(), 5);
    EXPECT_EQ(w.Label2->text(), "Clearance");
    EXPECT_EQ(gridScanCodes(w), QStringList{"five"});
    scan(w, PosDatabaseMaker::pluCode(12));
    EXPECT_EQ(storedRows().back()[2], "5");

    ui.modals.onNext([&](QDialog&) {
        // The document name carries the format as two digits.
        EXPECT_EQ(dlgLabelDoc->DocumentName, "Re-Print Shelf Label 05");
        return int(QDialog::Rejected);
    });
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>{"dlgLabelDoc"});
}

TEST_F(MainMenuTest, PrintWithoutALabelTableDoesNothing)
{
    auto& w = open();
    // With no table file, print neither opens a dialog nor shows a message.
    ASSERT_EQ(w.LabelTableMissing, 1);
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_TRUE(ui.messages.shown().empty());
    EXPECT_TRUE(ui.modals.shown().empty());
}

TEST_F(MainMenuTest, PrintOpensAFreshLabelPrintDialogForTheChosenFormat)
{
    giveLabelTable({});
    auto& w = open();
    ASSERT_EQ(w.LabelTableMissing, 0);
    // Position 1 is format 2, so both dialogs are opened for the 02 document.
    w.ComboBox1->choose(1);

    std::vector<QString> documents;
    // One handler per click; each checks that the shown dialog is the one dlgLabelDoc points to at
    // that moment.
    for (int click = 0; click < 2; ++click)
        ui.modals.onNext([&](QDialog& shown) {
            EXPECT_EQ(&shown, static_cast<QDialog*>(dlgLabelDoc));
            documents.push_back(dlgLabelDoc->DocumentName);
            return int(QDialog::Rejected);
        });
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    QTest::mouseClick(w.BitBtn2, Qt::LeftButton);
    EXPECT_EQ(ui.modals.shown(), std::vector<QString>({"dlgLabelDoc", "dlgLabelDoc"}));
    EXPECT_EQ(documents,
              std::vector<QString>({"Re-Print Shelf Label 02", "Re-Print Shelf Label 02"}));
    EXPECT_EQ(dlgLabelDoc, nullptr) << "the dialog is freed when it closes";
}

TEST_F(MainMenuTest, TheGridShowsTheSliceOfTheStoreAndTheChosenFormat)
{
    // Store 0001 in format 1 is a1 and d1, and in format 2 is b2 and e2. c1 belongs to another
    // store, and f has no store or format, so neither ever shows.
    giveLabelTable({{"a1", "0001", "1"},
                    {"b2", "0001", "2"},
                    {"c1", "0002", "1"},
                    {"d1", "0001", "1"},
                    {"e2", "0001", "2"},
                    {"f", "", ""}});
    auto& w = open();
    EXPECT_EQ(gridScanCodes(w), QStringList({"a1", "d1"}));
    w.ComboBox1->setFocus();
    QTest::keyClick(w.ComboBox1, Qt::Key_Down);
    EXPECT_EQ(gridScanCodes(w), QStringList({"b2", "e2"}));

    // BitBtn4 clears only the slice shown; moving back to format 1 shows a1 and d1 again.
    QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
    EXPECT_TRUE(gridScanCodes(w).isEmpty());
    QTest::keyClick(w.ComboBox1, Qt::Key_Up);
    EXPECT_EQ(gridScanCodes(w), QStringList({"a1", "d1"})) << "Clear All kept the other slices";
    EXPECT_TRUE(ui.messages.shown().empty());
}

TEST_F(MainMenuTest, ClearAllWithoutALabelTableShowsTheClosedDataSetError)
{
    auto& w = open();
    QTest::mouseClick(w.BitBtn4, Qt::LeftButton);
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].text, "Cannot perform this operation on a closed dataset.");
}

TEST_F(MainMenuTest, ADamagedLabelTableIsShownAndTheWindowStillOpens)
{
    QDir().mkpath(dir.path() + "/Labels");
    // The file is not a table, so opening it fails; the error is shown and the file is left byte
    // for byte the same.
    test::TestFiles::write(dir.path() + "/Labels/Shelvix.DB", "not a table");
    auto& w = open();
    EXPECT_EQ(w.LabelTableMissing, 0);
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].icon, platform::MessageService::Icon::Error);
    EXPECT_EQ(w.ComboBox4->currentIndex(), -1) << "the rest of the set-up was skipped";
    EXPECT_EQ(test::TestFiles::read(dir.path() + "/Labels/Shelvix.DB"), "not a table");
}

TEST_F(MainMenuTest, HasEveryControlInItsPlace)
{
    auto& w = open();
    struct Place
    {
        QWidget* widget;
        QRect geometry;
    };
    // Geometries are x, y, width and height in pixels. The labels are only required to be no
    // narrower than their size hint, plus two fixed positions.
    const Place places[] = {
        {w.ComboBox1, {104, 8, 97, 21}},     {w.Label2, {208, 12, 153, 13}},
        {w.ComboBox3, {656, 8, 121, 21}},    {w.wwDBLookupCombo1, {848, 8, 105, 21}},
        {w.Edit1, {104, 40, 241, 21}},       {w.ComboBox2, {664, 40, 113, 21}},
        {w.ComboBox4, {848, 40, 105, 21}},   {w.wwDBGrid1, {0, 72, 969, 441}},
        {w.DBNavigator1, {8, 520, 240, 25}}, {w.BitBtn4, {656, 520, 75, 25}},
        {w.BitBtn1, {736, 520, 75, 25}},     {w.BitBtn2, {816, 520, 75, 25}},
        {w.BitBtn3, {896, 520, 75, 25}},
    };
    for (const Place& p : places)
        EXPECT_EQ(p.widget->geometry(), p.geometry) << p.widget->objectName().toStdString();
    for (QLabel* label : {w.Label1, w.Label5, w.Label4, w.Label6, w.Label3})
        EXPECT_GE(label->width(), label->sizeHint().width()) << label->text().toStdString();
    EXPECT_EQ(w.Label1->pos(), QPoint(8, 12));
    EXPECT_EQ(w.Label6->pos(), QPoint(8, 44));

    EXPECT_EQ(w.windowTitle(), "Quarvo POS Shelf Label Utility v1.05");
    EXPECT_FALSE(w.windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(w.BitBtn1->isEnabled());
    EXPECT_TRUE(w.Label3->isHidden());
    EXPECT_TRUE(w.ComboBox2->isHidden());
    EXPECT_EQ(entries(w.ComboBox3),
              QStringList({"PLU Code", "ALU Code", "Barcode", "Multiple Barcode"}));
    EXPECT_EQ(entries(w.ComboBox4),
              QStringList({"Normal Price", "Offer Price 1", "Offer Price 2"}));
    EXPECT_EQ(entries(w.ComboBox2),
              QStringList({"Description", "Short Description", "Other Description"}));
}

TEST_F(MainMenuTest, OpensWithTheFocusInTheCodeEntryAndTabsInOrder)
{
    auto& w = open();
    w.show();
    QApplication::setActiveWindow(&w);
    // The focus may arrive after activation, so the test waits for it.
    ASSERT_TRUE(test::waitUntil([&] { return w.Edit1->hasFocus(); }));
    // Hidden and disabled controls are passed over.
    const QWidget* expected[] = {w.ComboBox3, w.wwDBLookupCombo1, w.ComboBox4,
                                 w.wwDBGrid1, w.DBNavigator1,     w.BitBtn4,
                                 w.BitBtn2,   w.BitBtn3,          w.ComboBox1};
    // Each Tab starts from the current focus widget, and the chain runs on from BitBtn3 to
    // ComboBox1.
    for (const QWidget* next : expected) {
        QWidget* before = QApplication::focusWidget();
        QTest::keyClick(before, Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), next)
            << "after " << before->objectName().toStdString() << " came "
            << (QApplication::focusWidget()
                    ? QApplication::focusWidget()->objectName().toStdString()
                    : "nothing");
    }
}

TEST_F(MainMenuTest, ClosingFreesTheSettingsObjectsAndTouchesNoFile)
{
    // Read before the window opens, so anything written while it opens or closes would show in the
    // comparison.
    const QByteArray before = test::TestFiles::read(folder + "Handix.ini");
    auto& w = open();
    w.show();
    QTest::mouseClick(w.BitBtn3, Qt::LeftButton);
    EXPECT_FALSE(w.isVisible());
    EXPECT_EQ(w.RegisterIni, nullptr);
    EXPECT_EQ(w.GeneralIni, nullptr);
    EXPECT_EQ(w.LabelFormatIni, nullptr);
    EXPECT_EQ(test::TestFiles::read(folder + "Handix.ini"), before);
}

TEST_F(MainMenuTest, AScannedCodeBecomesAFilledRowInTheGridAndInTheFile)
{
    giveLabelTable({});
    auto& w = open();
    // The clock is set to a fixed day so that DATE_FROM can be checked in day/month/year form.
    w.clock.setToday(QDate(2031, 5, 17));
    const QString code = PosDatabaseMaker::pluCode(12);
    QTest::keyClicks(w.Edit1, code);
    QTest::keyClick(w.Edit1, Qt::Key_Return);

    EXPECT_TRUE(ui.messages.shown().empty());
    EXPECT_TRUE(w.Edit1->text().isEmpty());
    EXPECT_EQ(gridScanCodes(w), QStringList{code});
    EXPECT_EQ(w.wwDBGrid1->model()->index(0, 1).data().toString(), "Café Crème 250g #12");
    EXPECT_EQ(w.tblLabel->fieldByName("PRICE").displayText(), "7.99");
    EXPECT_EQ(w.tblLabel->fieldByName("PRICE_DOLLOR").asString(), "7");
    EXPECT_EQ(w.tblLabel->fieldByName("PRICE_CENT").asString(), ".99");
    EXPECT_EQ(w.tblLabel->fieldByName("DATE_FROM").asString(), "17/05/2031")
        << "today by the clock";
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 1u);
    // The store comes from the default store 0001, and the format from the format in force, 1.
    EXPECT_EQ(rows[0], (std::array<QString, 4>{code, "0001", "1", "Café Crème 250g #12"}));

    scan(w, code);
    EXPECT_EQ(gridScanCodes(w), QStringList({code, code})) << "the same code twice gives two rows";
}

TEST_F(MainMenuTest, ACodeNotFoundIsShownAndItsRowIsStoredButNotShown)
{
    giveLabelTable({});
    auto& w = open();
    scan(w, "nothing");
    scan(w, "ABCDEFGHIJKLMNOPQRSTUVWXY"); // 25 characters: the first 20 are looked up
    scan(w, "");

    ASSERT_EQ(ui.messages.shown().size(), 3u);
    EXPECT_EQ(ui.messages.shown()[0].text, "Error - Code not found!\n\r\n\rnothing");
    EXPECT_EQ(ui.messages.shown()[0].icon, platform::MessageService::Icon::Error);
    EXPECT_EQ(ui.messages.shown()[1].text, "Error - Code not found!\n\r\n\rABCDEFGHIJKLMNOPQRST");
    EXPECT_EQ(ui.messages.shown()[2].text, "Error - Code not found!\n\r\n\r");
    // Rows whose code is not found are stored with only the scan code, and their empty store and
    // format keep them out of the shown slice.
    EXPECT_TRUE(gridScanCodes(w).isEmpty());
    const auto rows = storedRows();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0], (std::array<QString, 4>{"nothing", "", "", ""}));
    EXPECT_EQ(rows[1][0], "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(MainMenuTest, AScannerBurstGivesEveryRowInOrderWithNoCharacterLost)
{
    giveLabelTable({});
    QStringList codes;
    // Every third code, n = 3, 6, up to 18, is a barcode.
    for (int n = 1; n <= 20; ++n)
        codes << (n % 3 == 0 ? PosDatabaseMaker::barcode(n) : PosDatabaseMaker::pluCode(n));
    // Code kind Barcode finds only every third code: the others are kept but not shown.
    platform::IniFile(folder + "Handix.ini").writeInteger("GENERAL", "DEFAULT_SCANCODE", 2);
    auto& scanner = open();
    for (const QString& code : codes) {
        // Events are posted rather than sent, so every character and Return of all 20 codes is
        // queued before the window handles the first.
        for (const QChar c : code)
            QCoreApplication::postEvent(
                scanner.Edit1, new QKeyEvent(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, c));
        QCoreApplication::postEvent(
            scanner.Edit1, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r"));
    }
    QCoreApplication::processEvents();
    ASSERT_TRUE(test::waitUntil([&] { return storedRows().size() == 20u; }));
    const auto rows = storedRows();
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(rows[size_t(i)][0], codes[i]) << "row " << i;
    EXPECT_TRUE(scanner.Edit1->text().isEmpty());
    // The 6 barcodes are found and shown; the other 14 codes each give a not-found message.
    EXPECT_EQ(ui.messages.shown().size(), 14u);
    EXPECT_EQ(gridScanCodes(scanner).size(), 6);
}

TEST_F(MainMenuTest, EnterWithoutALabelTableShowsTheClosedDataSetErrorAndKeepsTheCode)
{
    auto& w = open();
    // Without a table the row cannot be added, so the code stays in the box.
    scan(w, "100012");
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].text, "Cannot perform this operation on a closed dataset.");
    EXPECT_EQ(w.Edit1->text(), "100012");
}

TEST_F(MainMenuTest, TheCodeKindChangeIsSavedAndRebuildsTheScanQuery)
{
    giveLabelTable({});
    auto& w = open();
    w.ComboBox3->setFocus();
    QTest::keyClick(w.ComboBox3, Qt::Key_Down);
    // Index 1 of the code kinds is written, and the scan query now matches on M_ALU.
    EXPECT_EQ(
        platform::IniFile(folder + "Handix.ini").readInteger("GENERAL", "DEFAULT_SCANCODE", -99),
        1);
    EXPECT_EQ(w.PosData->qryScanPLU.text(),
              QStringList{"Select S.M_PlulinkID, S.M_ALU Scan_Code, S.M_Desc Name "
                          "From Mas_Stock S Where S.M_Active='T' "});
    scan(w, PosDatabaseMaker::aluCode(12));
    EXPECT_EQ(gridScanCodes(w), QStringList{PosDatabaseMaker::aluCode(12)});

    const QStringList before = w.PosData->qryScanPLU.text();
    ASSERT_EQ(::chmod(QFile::encodeName(folder + "Handix.ini").constData(), 0444), 0);
    QTest::keyClick(w.ComboBox3, Qt::Key_Down);
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].text, "Unable to write to " + folder + "Handix.ini.");
    // When the settings write fails, the query built for the earlier code kind stays as it was.
    EXPECT_EQ(w.PosData->qryScanPLU.text(), before) << "the query is left alone";
}

TEST_F(MainMenuTest, TheImportStaysDisabledAndItsHandlerImportsTheShelfFile)
{
    giveLabelTable({{"old", "0001", "1"}});
    auto& w = open();
    EXPECT_FALSE(w.BitBtn1->isEnabled());

    // The handler is called directly because a disabled button ignores clicks.
    w.BitBtn1Click();
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown()[0].text,
              "File Not Found!\n\r\n\r" + dir.path() + "/Labels/Shelf.TXT");
    // A missing shelf file leaves the table alone.
    EXPECT_EQ(gridScanCodes(w), QStringList{"old"});

    test::TestFiles::write(dir.path() + "/Labels/Shelf.TXT",
                           "0001  1     100012                   2\r\n");
    w.BitBtn1Click();
    EXPECT_EQ(gridScanCodes(w), QStringList({"100012", "100012"}));
    EXPECT_EQ(storedRows().size(), 2u);
}

TEST_F(MainMenuTest, TheImportWithoutALabelTableDoesNothing)
{
    auto& w = open();
    w.BitBtn1Click();
    EXPECT_TRUE(ui.messages.shown().empty());
}

// The navigator is reached with Tab; Left and Right move between its buttons, the focused one
// stands raised, and Space or Enter presses it.
TEST_F(MainMenuTest, TheNavigatorWorksFromTheKeyboard)
{
    giveLabelTable({{"a", "0001", "1"}, {"b", "0001", "1"}, {"c", "0001", "1"}});
    auto& w = open();
    w.show();
    QApplication::setActiveWindow(&w);
    // The grid takes Tab itself between its cells; Shift+Tab from the next control comes back.
    w.BitBtn4->setFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    ASSERT_EQ(QApplication::focusWidget(), w.DBNavigator1);
    // The table starts on its first row, a.
    ASSERT_EQ(w.tblLabel->fieldByName("SCANCODE").asString(), "a");

    auto* navigator = w.DBNavigator1;
    EXPECT_EQ(navigator->focusedButton(), labels::DBNavigator::nbFirst);
    EXPECT_FALSE(navigator->button(labels::DBNavigator::nbFirst)->autoRaise())
        << "shown as focused";
    // Two presses of Right from First pass Prior and reach Next.
    QTest::keyClick(navigator, Qt::Key_Right);
    QTest::keyClick(navigator, Qt::Key_Right);
    EXPECT_EQ(navigator->focusedButton(), labels::DBNavigator::nbNext);
    EXPECT_FALSE(navigator->button(labels::DBNavigator::nbNext)->autoRaise());
    EXPECT_TRUE(navigator->button(labels::DBNavigator::nbFirst)->autoRaise());
    QTest::keyClick(navigator, Qt::Key_Space);
    EXPECT_EQ(w.tblLabel->fieldByName("SCANCODE").asString(), "b");
    QTest::keyClick(navigator, Qt::Key_Return);
    EXPECT_EQ(w.tblLabel->fieldByName("SCANCODE").asString(), "c");
    // From Next, Left reaches Prior, which moves back to b. Two more Lefts pass First and wrap
    // round to Refresh.
    QTest::keyClick(navigator, Qt::Key_Left);
    QTest::keyClick(navigator, Qt::Key_Enter);
    EXPECT_EQ(w.tblLabel->fieldByName("SCANCODE").asString(), "b") << "Prior";
    QTest::keyClick(navigator, Qt::Key_Left);
    QTest::keyClick(navigator, Qt::Key_Left);
    EXPECT_EQ(navigator->focusedButton(), labels::DBNavigator::nbRefresh) << "Left wraps round";
}

} // namespace

} // namespace shelvix
