/*
 * Tests how the label print dialog keeps its template list in Report.ini, under the document's
 * section: a REPORT_COUNT key, one numbered key per name, and DEFAULT_REPORT. Opening reads the
 * list, creates the file when it is missing and reports bad numbers through the standard error
 * box. New copies the default template under the next number, Rename changes only a stored name,
 * and Default stores the selected position after a Yes. Further tests cover refused writes, counts
 * over the limit, and preview of missing or unreadable templates.
 */
#include "LabelDocFixture.h"
#include "platform/ui/RadioGroup.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <sys/stat.h>

namespace shelvix {

namespace {

// The section for label format 3, the format open() uses by default.
const QByteArray Section = "[Re-Print Shelf Label 03]\n";

struct ListCase
{
    const char* name;
    // Told apart from an empty array by isNull, so firstUse starts with no file at all.
    QByteArray reportIni; // null: no file
    QStringList entries;
    // Expected combo index; -1 means nothing is selected, which the cases expect after an
    // unreadable number or a default outside the list.
    int selected;
    QString error; // text of the standard error box, if any
};

void PrintTo(const ListCase& c, std::ostream* os)
{
    *os << c.name;
}

class TemplateListTest : public LabelDocFixture, public ::testing::WithParamInterface<ListCase>
{
};

TEST_P(TemplateListTest, ListsTheDocumentsTemplatesAndSelectsTheStoredDefault)
{
    const auto& c = GetParam();
    if (!c.reportIni.isNull())
        giveReportIni(c.reportIni);
    auto& d = open();
    EXPECT_EQ(entries(), c.entries);
    EXPECT_EQ(d.CBoxReport->currentIndex(), c.selected);
    EXPECT_EQ(shownTexts(), c.error.isEmpty() ? QStringList() : QStringList{c.error});
    // Every case, including those with parse errors, leaves Report.ini in place.
    EXPECT_TRUE(QFileInfo::exists(reportIni())) << "Report.ini is created when missing";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateListTest,
    ::testing::Values(
        ListCase{"firstUse", QByteArray(), {"Default Format"}, 0, {}},
        ListCase{"twoNamedTemplates",
                 Section + "REPORT_COUNT=2\n1=Small\n2=Big\n",
                 {"Default Format", "Small", "Big"},
                 0,
                 {}},
        ListCase{"missingKeysGiveEmptyEntries",
                 Section + "REPORT_COUNT=3\n2=Two\n",
                 {"Default Format", "", "Two", ""},
                 0,
                 {}},
        ListCase{"otherDocumentsDoNotCount",
                 "[Re-Print Shelf Label 02]\nREPORT_COUNT=1\n1=Other\n",
                 {"Default Format"},
                 0,
                 {}},
        ListCase{"negativeCount", Section + "REPORT_COUNT=-4\n", {"Default Format"}, 0, {}},
        ListCase{"storedDefault",
                 Section + "REPORT_COUNT=2\n1=A\n2=B\nDEFAULT_REPORT=2\n",
                 {"Default Format", "A", "B"},
                 2,
                 {}},
        ListCase{"storedDefaultPastTheEnd",
                 Section + "REPORT_COUNT=1\n1=A\nDEFAULT_REPORT=5\n",
                 {"Default Format", "A"},
                 -1,
                 {}},
        ListCase{"negativeDefault", Section + "DEFAULT_REPORT=-1\n", {"Default Format"}, -1, {}},
        ListCase{"countNotANumber",
                 Section + "REPORT_COUNT=two\n1=A\n",
                 {"Default Format"},
                 -1,
                 "'two' is not a valid integer value."},
        ListCase{"emptyCount",
                 Section + "REPORT_COUNT=\n",
                 {"Default Format"},
                 -1,
                 "'' is not a valid integer value."},
        ListCase{"defaultNotANumber",
                 Section + "REPORT_COUNT=1\n1=A\nDEFAULT_REPORT=x1\n",
                 {"Default Format", "A"},
                 -1,
                 "'x1' is not a valid integer value."},
        ListCase{"firstOfDuplicateSections",
                 Section + "REPORT_COUNT=1\n1=First\n" + Section + "REPORT_COUNT=2\n2=Second\n",
                 {"Default Format", "First"},
                 0,
                 {}}),
    [](const auto& info) { return std::string(info.param.name); });

// Format 3 gives the two-digit name "Re-Print Shelf Label 03". Position 0 maps to the file without
// a number. Any other position, even -1, maps to the prefix plus the number plus ".rtm".
TEST_F(LabelDocFixture, NamesTheDocumentAndItsTemplateFilesAfterTheLabelFormat)
{
    auto& d = open(3);
    EXPECT_EQ(d.DocumentName, "Re-Print Shelf Label 03");
    EXPECT_EQ(d.rgDocument->count(), 1);
    EXPECT_EQ(d.rgDocument->itemText(0), "Re-Print Shelf Label 03");
    EXPECT_EQ(d.rgDocument->itemIndex(), 0);
    EXPECT_EQ(d.DefaultReportFile, misc("Re-Print Shelf Label 03.rtm"));
    EXPECT_EQ(d.ReportFilePrefix, misc("Re-Print Shelf Label 03 "));
    EXPECT_EQ(d.templateFileFor(0), misc("Re-Print Shelf Label 03.rtm"));
    EXPECT_EQ(d.templateFileFor(2), misc("Re-Print Shelf Label 03 2.rtm"));
    EXPECT_EQ(d.templateFileFor(-1), misc("Re-Print Shelf Label 03 -1.rtm"));

    EXPECT_EQ(open(0).DocumentName, "Re-Print Shelf Label 00");
}

// A count of two billion is checked against the 9999 limit before any entry is built. Opening
// therefore returns within 5 seconds, shows one message and leaves nothing selected.
TEST_F(LabelDocFixture, AHugeTemplateCountIsRefusedAtOnce)
{
    giveReportIni(Section + "REPORT_COUNT=2000000000\n");
    QElapsedTimer timer;
    timer.start();
    auto& d = open();
    EXPECT_LT(timer.elapsed(), 5000);
    EXPECT_EQ(entries(), QStringList{"Default Format"});
    EXPECT_EQ(d.CBoxReport->currentIndex(), -1);
    EXPECT_EQ(shownTexts(),
              QStringList{"Too many report templates for Re-Print Shelf Label 03: 2000000000 "
                          "(at most 9999)"});
}

TEST_F(LabelDocFixture, ListsTheLargestAllowedCount)
{
    // 9999 names plus the default entry make 10000 rows, and the last key fills the last row.
    giveReportIni(Section + "REPORT_COUNT=9999\n9999=Last\n");
    open();
    EXPECT_EQ(entries().size(), 10000);
    EXPECT_EQ(entries().last(), "Last");
}

// Starts New or Rename, types the name into the edit box and clicks Save.
void typeName(TdlgLabelDoc& d, QToolButton* start, const QString& name)
{
    QTest::mouseClick(start, Qt::LeftButton);
    d.edtReport->setText(name);
    QTest::mouseClick(d.SBtnSave, Qt::LeftButton);
}

// With the default file present and two names already stored, New writes file number 3 as a byte
// copy of the default. It stores count 3 and the name, lists and selects the new entry, and
// returns to browsing.
TEST_F(LabelDocFixture, ANewTemplateIsACopyOfTheDefaultUnderTheNextNumber)
{
    test::TestFiles::write(misc("Re-Print Shelf Label 03.rtm"), "layout");
    giveReportIni(Section + "REPORT_COUNT=2\n1=A\n2=B\n");
    auto& d = open();
    typeName(d, d.SBtnNew, "Promo");

    EXPECT_EQ(test::TestFiles::read(misc("Re-Print Shelf Label 03 3.rtm")), "layout");
    EXPECT_EQ(stored("REPORT_COUNT"), "3");
    EXPECT_EQ(stored("3"), "Promo");
    EXPECT_EQ(entries(), QStringList({"Default Format", "A", "B", "Promo"}));
    EXPECT_EQ(d.CBoxReport->currentIndex(), 3);
    EXPECT_FALSE(d.isEditing());
    EXPECT_TRUE(shownTexts().isEmpty());
}

// Without the default template file the save shows an error box naming the missing path, and
// Report.ini gets no count.
TEST_F(LabelDocFixture, ANewTemplateNeedsTheDefaultTemplate)
{
    auto& d = open();
    typeName(d, d.SBtnNew, "Promo");
    EXPECT_EQ(shownTexts(), QStringList{"Default Report Not Exists !\r\nNo additional report to be "
                                        "create.\r\n" +
                                        misc("Re-Print Shelf Label 03.rtm")});
    EXPECT_EQ(ui.messages.shown()[0].icon, platform::MessageService::Icon::Error);
    EXPECT_EQ(stored("REPORT_COUNT"), "<none>");
    EXPECT_EQ(entries(), QStringList{"Default Format"});
}

// When file 1 already exists, its contents are kept and an information box says it will be used.
// The empty typed name is still registered under number 1.
TEST_F(LabelDocFixture, AnExistingTargetFileIsKeptAndRegistered)
{
    test::TestFiles::write(misc("Re-Print Shelf Label 03.rtm"), "default");
    test::TestFiles::write(misc("Re-Print Shelf Label 03 1.rtm"), "older");
    auto& d = open();
    typeName(d, d.SBtnNew, "");
    EXPECT_EQ(shownTexts(), QStringList{"Report Exists ! \r\nThe existing report will be use.\r\n" +
                                        misc("Re-Print Shelf Label 03 1.rtm")});
    EXPECT_EQ(ui.messages.shown()[0].icon, platform::MessageService::Icon::Information);
    EXPECT_EQ(test::TestFiles::read(misc("Re-Print Shelf Label 03 1.rtm")), "older");
    EXPECT_EQ(stored("REPORT_COUNT"), "1");
    EXPECT_EQ(stored("1"), "") << "an empty name is stored as typed";
}

// Rename writes only the name key, so the selected position, and with it the template file, stays
// the same.
TEST_F(LabelDocFixture, ARenameChangesTheNameOnlyAndKeepsTheSelection)
{
    giveReportIni(Section + "REPORT_COUNT=2\n1=A\n2=B\nDEFAULT_REPORT=2\n");
    auto& d = open();
    typeName(d, d.SBtnRename, "Bigger");
    EXPECT_EQ(stored("2"), "Bigger");
    EXPECT_EQ(entries(), QStringList({"Default Format", "A", "Bigger"}));
    EXPECT_EQ(d.CBoxReport->currentIndex(), 2);
    EXPECT_EQ(d.templateFileFor(2), misc("Re-Print Shelf Label 03 2.rtm"));
}

// Each click asks the same Yes/No question built from the selected entry's text. Only a Yes writes
// DEFAULT_REPORT, and for the default entry the stored position is "0".
TEST_F(LabelDocFixture, DefaultAsksAndStoresThePositionOnYesOnly)
{
    giveReportIni(Section + "REPORT_COUNT=1\n1=A\n");
    auto& d = open();
    d.CBoxReport->setCurrentIndex(1);
    QTest::mouseClick(d.SBtnDefault, Qt::LeftButton); // answered No
    EXPECT_EQ(stored("DEFAULT_REPORT"), "<none>");
    ui.messages.queueAnswer(platform::MessageService::Answer::Yes);
    QTest::mouseClick(d.SBtnDefault, Qt::LeftButton);
    EXPECT_EQ(stored("DEFAULT_REPORT"), "1");
    EXPECT_EQ(shownTexts(),
              QStringList({"A Set As Default Report ?", "A Set As Default Report ?"}));
    EXPECT_EQ(ui.messages.shown()[0].buttons, platform::MessageService::Buttons::YesNo);

    d.CBoxReport->setCurrentIndex(0);
    ui.messages.queueAnswer(platform::MessageService::Answer::Yes);
    QTest::mouseClick(d.SBtnDefault, Qt::LeftButton);
    EXPECT_EQ(shownTexts().last(), "Default Format Set As Default Report ?");
    EXPECT_EQ(stored("DEFAULT_REPORT"), "0");
}

TEST_F(LabelDocFixture, ARefusedRegistryWriteIsShownAndStopsTheSave)
{
    test::TestFiles::write(misc("Re-Print Shelf Label 03.rtm"), "default");
    giveReportIni(Section + "REPORT_COUNT=1\n1=A\n");
    // A read-only Report.ini makes the registry write fail. The count stays 1, and the box shows
    // the write error with a full stop added.
    ASSERT_EQ(::chmod(QFile::encodeName(reportIni()).constData(), 0444), 0);
    auto& d = open();
    typeName(d, d.SBtnNew, "Promo");
    EXPECT_EQ(shownTexts(), QStringList{"Unable to write to " + reportIni() + "."});
    EXPECT_EQ(stored("REPORT_COUNT"), "1");
}

TEST_F(LabelDocFixture, ARegistryThatCannotBeCreatedGivesTheSystemsError)
{
    // A folder without write permission stops Report.ini being created. The dialog shows the
    // system's I/O error, lists only the default entry and selects nothing.
    ASSERT_EQ(::chmod(QFile::encodeName(dir.path()).constData(), 0555), 0);
    auto& d = open();
    ::chmod(QFile::encodeName(dir.path()).constData(), 0755);
    // The permissions are restored straight after opening, so the temporary folder can still be
    // removed.
    EXPECT_EQ(shownTexts(), QStringList{"I/O error 13."});
    EXPECT_EQ(entries(), QStringList{"Default Format"});
    EXPECT_EQ(d.CBoxReport->currentIndex(), -1);
}

TEST_F(LabelDocFixture, PreviewOfAMissingTemplateShowsTheErrorAndClosesTheDialog)
{
    // DEFAULT_REPORT=7 with no count is out of range, so the selection is -1 and preview looks for
    // file "-1". The missing file is reported, and the dialog still closes as accepted.
    giveReportIni(Section + "DEFAULT_REPORT=7\n");
    auto& d = open();
    d.show();
    QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
    EXPECT_EQ(shownTexts(),
              QStringList{"File not found: " + misc("Re-Print Shelf Label 03 -1.rtm") + "."});
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_FALSE(d.isVisible());
}

TEST_F(LabelDocFixture, ATemplateThatIsEmptyOrNotATemplateIsShownAndNothingRuns)
{
    for (const QByteArray& content : {QByteArray(), QByteArray("PK\x03\x04 not a template")}) {
        test::TestFiles::write(misc("Re-Print Shelf Label 03.rtm"), content);
        ui.messages.clear();
        auto& d = open();
        d.show();
        QTest::mouseClick(d.BitBtn1, Qt::LeftButton);
        ASSERT_EQ(shownTexts().size(), 1);
        EXPECT_TRUE(shownTexts()[0].startsWith("Invalid report template " +
                                               misc("Re-Print Shelf Label 03.rtm") + ", line 1:"))
            << shownTexts()[0].toStdString();
        // No modal preview window opens after the template fails to load.
        EXPECT_TRUE(ui.modals.shown().empty()) << "no preview after a failed load";
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }
}

} // namespace

} // namespace shelvix
