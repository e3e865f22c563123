/*
 * Checks LabelTable over a label table file. The tests cover the closed-dataset error, appending
 * and posting, cutting text to field widths, navigation and the browse, edit and insert states,
 * the before-insert, before-edit and validate handlers, clearAllLabels on one slice, working
 * beside changes from another program, damaged and wider files, and the file that
 * LabelTableLayout::create writes. Rows come either from the fixture's writer or from enter, which
 * uses append and post as code entry does.
 */
#include "LabelTableFixture.h"
#include "labels/table/LabelClearAll.h"
#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxTable.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>

namespace shelvix::labels {

namespace {

using State = LabelTable::State;

class LabelTableTest : public LabelTableFixture
{
protected:
    // Looks a field up by name; fieldByName returns a reference, so the same LabelField is read
    // and written across calls.
    LabelField& field(LabelTable& t, const char* name)
    {
        return t.fieldByName(QLatin1String(name));
    }

    // Adds a row as code entry does: append, set the fields, post.
    void enter(LabelTable& t, const QString& code, const QString& store = QStringLiteral("0001"),
               const QString& format = QStringLiteral("1"))
    {
        // The default store and format match the 0001/1 slice that most tests open, so the entered
        // row stays visible after post.
        t.append();
        field(t, "SCANCODE").setAsString(code);
        field(t, "LOCCODE").setAsString(store);
        field(t, "FORMAT").setAsString(format);
        t.post();
    }
};

TEST_F(LabelTableTest, ClosedTableRefusesWorkWithTheClosedDatasetError)
{
    LabelTable table;
    EXPECT_EQ(table.state(), State::Inactive);
    // clearAllLabels on a closed table raises DatabaseError with this exact message, and append
    // and reading a field are refused in the same way.
    try {
        clearAllLabels(table);
        FAIL() << "no error";
    } catch (const platform::DatabaseError& error) {
        EXPECT_EQ(error.message(),
                  QStringLiteral("Cannot perform this operation on a closed dataset"));
    }
    EXPECT_THROW(table.append(), platform::DatabaseError);
    EXPECT_THROW(field(table, "SCANCODE").asString(), platform::DatabaseError);
}

TEST_F(LabelTableTest, AppendPostsAtTheEndAndRowsSurviveReopen)
{
    addRows({{"first", "0001", "1"}});
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 1);
    EXPECT_EQ(table.state(), State::Browse);
    enter(table, QStringLiteral("second"));
    enter(table, QStringLiteral("third"));
    // Each posted row goes to the end, and the last one posted, at index 2, stays current.
    EXPECT_EQ(table.currentRow(), 2);
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("third"));
    // Closing and reopening reads the rows back from the file, in the order they were written.
    table.close();
    openFiltered(table, QStringLiteral("0001"), 1);
    EXPECT_EQ(scanCodes(table), QStringList({"first", "second", "third"}));
}

TEST_F(LabelTableTest, TextIsCutToTheFieldAndNumbersKeepEmptyApartFromZero)
{
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 1);
    table.append();
    // SCANCODE keeps 20 of its 24 characters and COLOR 6 of its 10; COLOR is checked before the
    // post, SCANCODE after a refresh.
    field(table, "SCANCODE").setAsString(QStringLiteral("123456789012345678901234"));
    field(table, "COLOR").setAsString(QStringLiteral("LIGHTBLUE1"));
    field(table, "LOCCODE").setAsString(QStringLiteral("0001"));
    field(table, "FORMAT").setAsString(QStringLiteral("1"));
    field(table, "QTY").setAsString(QStringLiteral("0"));
    EXPECT_EQ(field(table, "COLOR").asString(), QStringLiteral("LIGHTB"));
    // A non-number is refused when it is set, so COST stays null. After the post, COST reads as an
    // empty string while QTY, set to 0, reads "0".
    EXPECT_THROW(field(table, "COST").setAsString(QStringLiteral("abc")),
                 platform::ConversionError);
    table.post();
    table.refresh();
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("12345678901234567890"));
    EXPECT_FALSE(field(table, "QTY").isNull());
    EXPECT_EQ(field(table, "QTY").asString(), QStringLiteral("0"));
    EXPECT_TRUE(field(table, "COST").isNull());
    EXPECT_EQ(field(table, "COST").asString(), QString());
}

TEST_F(LabelTableTest, StatesAndNavigation)
{
    addRows({{"a", "0001", "1"}, {"b", "0001", "1"}, {"c", "0001", "1"}});
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 1);
    // On three rows, bof holds at the first row. eof is set only once next tries to move past the
    // last row, yet last sets it at once.
    EXPECT_TRUE(table.bof());
    EXPECT_FALSE(table.eof());
    table.next();
    table.next();
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("c"));
    EXPECT_FALSE(table.eof());
    table.next();
    EXPECT_TRUE(table.eof());
    table.first();
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("a"));
    table.prior();
    EXPECT_TRUE(table.bof());
    table.last();
    EXPECT_TRUE(table.eof());

    // Writing outside insert or edit is refused; edit then cancel restores the row.
    EXPECT_THROW(field(table, "NAME").setAsString(QStringLiteral("x")), platform::DatabaseError);
    table.edit();
    EXPECT_EQ(table.state(), State::Edit);
    field(table, "NAME").setAsString(QStringLiteral("changed"));
    table.cancel();
    EXPECT_EQ(table.state(), State::Browse);
    EXPECT_TRUE(field(table, "NAME").isNull());

    // Moving away posts a pending change.
    table.edit();
    field(table, "NAME").setAsString(QStringLiteral("kept"));
    table.first();
    table.last();
    EXPECT_EQ(field(table, "NAME").asString(), QStringLiteral("kept"));

    // Cancel of an insert goes back to the row that was current.
    table.first();
    table.next();
    // The appended row sits at index 3, after the three rows; cancel returns to row 1 and writes
    // nothing to the file.
    table.append();
    EXPECT_EQ(table.state(), State::Insert);
    EXPECT_EQ(table.currentRow(), 3);
    table.cancel();
    EXPECT_EQ(table.currentRow(), 1);
    EXPECT_EQ(table.recordCount(), 3);
    EXPECT_EQ(allScanCodes().size(), 3);
}

TEST_F(LabelTableTest, HandlersBeforeInsertBeforeEditAndValidate)
{
    addRows({{"a", "0001", "1"}});
    LabelTable table;
    int inserts = 0;
    int edits = 0;
    table.setBeforeInsert([&](LabelTable&) { ++inserts; });
    table.setBeforeEdit([&](LabelTable&) { ++edits; });
    // The validate handler runs while the field is being set and may set other fields. When it
    // throws, the field keeps its previous value "good".
    field(table, "SCANCODE").setOnValidate([&](LabelField& f) {
        if (f.asString() == QLatin1String("bad"))
            throw platform::DatabaseError(QStringLiteral("Item not found"));
        field(table, "NAME").setAsString(QStringLiteral("looked up ") + f.asString());
    });
    openFiltered(table, QStringLiteral("0001"), 1);
    table.append();
    EXPECT_EQ(inserts, 1);
    field(table, "SCANCODE").setAsString(QStringLiteral("good"));
    EXPECT_EQ(field(table, "NAME").asString(), QStringLiteral("looked up good"));
    EXPECT_THROW(field(table, "SCANCODE").setAsString(QStringLiteral("bad")),
                 platform::DatabaseError);
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("good"));
    table.cancel();

    // Detached, the hook does not run; attached again, it does.
    const LabelTable::Handler saved = table.beforeInsert();
    table.setBeforeInsert({});
    table.append();
    table.cancel();
    EXPECT_EQ(inserts, 1);
    table.setBeforeInsert(saved);
    table.append();
    table.cancel();
    EXPECT_EQ(inserts, 2);

    // A before-insert handler that throws stops the insert.
    table.setBeforeInsert([](LabelTable&) { throw platform::DatabaseError(QStringLiteral("no")); });
    // A before-insert handler that throws leaves the table in Browse, with no row added.
    EXPECT_THROW(table.append(), platform::DatabaseError);
    EXPECT_EQ(table.state(), State::Browse);

    table.first();
    table.edit();
    // edits is 1 because neither the appends nor the cancels above call the before-edit handler.
    EXPECT_EQ(edits, 1);
}

TEST_F(LabelTableTest, ClearAllDeletesOnlyTheSliceAndDropsAPendingRow)
{
    std::vector<Label> rows;
    // 30 rows in 0001 with formats 1, 2 and 3 in turn, so 10 rows each: s0, s3 and so on have
    // format 1, and s1, s4 and so on format 2. One more row has an empty store.
    for (int i = 0; i < 30; ++i)
        rows.push_back(
            {QStringLiteral("s%1").arg(i), QStringLiteral("0001"), QString::number(1 + i % 3)});
    rows.push_back({"empty store", "", "1"});
    addRows(rows);
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 1);
    EXPECT_EQ(table.recordCount(), 10);
    table.append();
    field(table, "SCANCODE").setAsString(QStringLiteral("pending"));
    // With an insert pending, clearAllLabels drops it rather than posting it, deletes the 10 rows
    // of the slice and leaves the table browsing.
    clearAllLabels(table);
    EXPECT_EQ(table.recordCount(), 0);
    EXPECT_TRUE(table.isEmpty());
    EXPECT_EQ(table.state(), State::Browse);
    clearAllLabels(table); // an empty slice: nothing to do
    const QStringList left = allScanCodes();
    // 21 is the 20 rows of formats 2 and 3 plus the row with the empty store.
    EXPECT_EQ(left.size(), 21);
    EXPECT_FALSE(left.contains(QStringLiteral("pending")));
    EXPECT_TRUE(left.contains(QStringLiteral("empty store")));
    // The other formats are unchanged.
    table.setFilter(labelFilter(QStringLiteral("0001"), 2));
    EXPECT_EQ(table.recordCount(), 10);
    // The format 2 slice still begins with s1, the first row written with format 2.
    EXPECT_EQ(scanCodes(table).front(), QStringLiteral("s1"));
}

TEST_F(LabelTableTest, DeleteAndRefreshSeeAnotherProgramsChanges)
{
    addRows({{"a", "0001", "1"}, {"b", "0001", "1"}, {"c", "0001", "1"}});
    LabelTable mine;
    LabelTable theirs;
    openFiltered(mine, QStringLiteral("0001"), 1);
    openFiltered(theirs, QStringLiteral("0001"), 1);
    // They delete "a": our locations of b and c are stale, yet our delete finds the right row.
    theirs.first();
    theirs.remove();
    mine.last();
    mine.remove();
    EXPECT_EQ(allScanCodes(), QStringList({"b"}));
    enter(theirs, QStringLiteral("d"));
    // refresh reads the file again, so d, entered through theirs, now shows in mine.
    mine.refresh();
    EXPECT_EQ(scanCodes(mine), QStringList({"b", "d"}));
}

TEST_F(LabelTableTest, DamagedFileGivesAClearErrorOnOpen)
{
    // An empty file is not a readable table: open raises DatabaseError mentioning the damage, the
    // table stays inactive and the file stays at 0 bytes.
    QFile file(path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.close();
    LabelTable table;
    table.setDatabaseName(folder());
    try {
        table.open();
        FAIL() << "opened";
    } catch (const platform::DatabaseError& error) {
        EXPECT_TRUE(error.message().contains(QLatin1String("damaged")))
            << error.message().toStdString();
    }
    EXPECT_FALSE(table.active());
    EXPECT_EQ(QFileInfo(path()).size(), 0);
}

TEST_F(LabelTableTest, TableWithFurtherFieldsOpensAndKeepsThem)
{
    // The file is rebuilt with the layout's stored fields and an extra Long field right after
    // NAME; calculated fields are left out.
    QFile::remove(path());
    std::vector<platform::ParadoxHeader::NewField> fields;
    for (const auto& f : LabelTableLayout::fields()) {
        if (f.kind == LabelTableLayout::Kind::Text)
            fields.push_back({QLatin1String(f.name), platform::ParadoxFieldType::Alpha, f.size});
        else if (f.kind == LabelTableLayout::Kind::Number)
            fields.push_back({QLatin1String(f.name), platform::ParadoxFieldType::Number, 8});
        if (QLatin1String(f.name) == QLatin1String("NAME"))
            fields.push_back({QStringLiteral("EXTRA"), platform::ParadoxFieldType::Long, 4});
    }
    platform::ParadoxTable::create(path(), fields);
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 1);
    // Entering, editing and reopening all work with the extra field in the middle of each row.
    enter(table, QStringLiteral("x"));
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("x"));
    table.edit();
    field(table, "NAME").setAsString(QStringLiteral("n"));
    table.post();
    table.close();
    openFiltered(table, QStringLiteral("0001"), 1);
    EXPECT_EQ(field(table, "NAME").asString(), QStringLiteral("n"));
}

// A table written by another program with wider text fields (SCANCODE A40): texts are still cut
// to the declared widths, as they are in our own files.
TEST_F(LabelTableTest, TextIsCutToTheDeclaredWidthInAWiderField)
{
    QFile::remove(path());
    std::vector<platform::ParadoxHeader::NewField> fields;
    for (const auto& f : LabelTableLayout::fields()) {
        // Every text field is Alpha 40 here, wider than the layout declares.
        if (f.kind == LabelTableLayout::Kind::Text)
            fields.push_back({QLatin1String(f.name), platform::ParadoxFieldType::Alpha, 40});
        else if (f.kind == LabelTableLayout::Kind::Number)
            fields.push_back({QLatin1String(f.name), platform::ParadoxFieldType::Number, 8});
    }
    platform::ParadoxTable::create(path(), fields);
    LabelTable table;
    openFiltered(table, QStringLiteral("0001"), 1);
    table.append();
    field(table, "SCANCODE").setAsString(QStringLiteral("12345678901234567890123456"));
    field(table, "LOCCODE").setAsString(QStringLiteral("0001"));
    field(table, "FORMAT").setAsString(QStringLiteral("1"));
    // The cut to 20 happens on setAsString, from the layout's width and not the file's 40, and it
    // still holds after reopening.
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("12345678901234567890"));
    table.post();
    table.close();
    openFiltered(table, QStringLiteral("0001"), 1);
    ASSERT_EQ(table.recordCount(), 1);
    EXPECT_EQ(field(table, "SCANCODE").asString(), QStringLiteral("12345678901234567890"));
}

} // namespace

namespace {

// What create-label-table lays out: the stored fields in their declared order, Alpha of the
// declared widths and Number, no calculated field; an existing file is refused and kept.
TEST(LabelTableLayout, NewFileHoldsTheStoredFieldsInOrder)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Shelvix.DB"));
    LabelTableLayout::create(path);
    platform::ParadoxTable file(path);
    std::vector<std::pair<QString, int>> expected;
    for (const auto& f : LabelTableLayout::fields())
        if (f.kind != LabelTableLayout::Kind::Calculated)
            expected.push_back(
                {QLatin1String(f.name), f.kind == LabelTableLayout::Kind::Text ? f.size : -8});
    ASSERT_EQ(file.fields().size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) {
        const platform::ParadoxField& f = file.fields()[i];
        EXPECT_EQ(f.name, expected[i].first);
        if (expected[i].second > 0) {
            EXPECT_EQ(f.type, platform::ParadoxFieldType::Alpha) << f.name.toStdString();
            EXPECT_EQ(f.size, expected[i].second) << f.name.toStdString();
        } else {
            EXPECT_EQ(f.type, platform::ParadoxFieldType::Number) << f.name.toStdString();
        }
    }
    // The new file has no key.
    EXPECT_FALSE(file.header().keyed());
    const QByteArray before = test::TestFiles::read(path);
    // Creating over an existing file throws DatabaseError and leaves its bytes exactly as they
    // were.
    EXPECT_THROW(LabelTableLayout::create(path), platform::DatabaseError);
    EXPECT_EQ(test::TestFiles::read(path), before);
}

} // namespace

} // namespace shelvix::labels
