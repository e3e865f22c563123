/*
 * Checks shelvix-tool's "import" command end to end. SetUp lays out a fresh demo folder for each
 * test. A test then edits Handix.ini defaults and writes a fixed-width Labels/Shelf.TXT before
 * running the tool. It checks the exit code, standard output and standard error, and reads the
 * stored rows back through labels::LabelTable. The helpers firstRow and storedCodes each open the
 * table anew, so they see what the tool wrote.
 */
#include "labels/table/LabelTable.h"
#include "platform/ini/IniFile.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>

namespace shelvix {

namespace {

struct ToolRun
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The environment parameter lets a test strip the locale variables. A run that times out returns
// exit code -1 with empty output.
ToolRun tool(const QStringList& arguments,
             const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment())
{
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(test::TestFiles::binFolder() + "/shelvix-tool", arguments);
    ToolRun run;
    if (!process.waitForFinished(120000))
        return run;
    run.exitCode = process.exitCode();
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A demo program folder, laid out once for the tests of this file.
class ImportCommandTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        root = dir.path() + "/demo";
        ASSERT_EQ(tool({"demo", root}).exitCode, 0);
        shelf = root + "/Labels/Shelf.TXT";
    }

    // The first stored row's fields, read back from the label table file.
    std::map<QString, QString> firstRow() const
    {
        labels::LabelTable table;
        // The database name is the Labels folder with a trailing slash, not the Shelvix.DB file
        // inside it.
        table.setDatabaseName(root + "/Labels/");
        table.open();
        std::map<QString, QString> row;
        table.first();
        for (const auto& field : table.fields())
            row[field->fieldName()] = field->asString();
        return row;
    }

    QStringList storedCodes() const
    {
        labels::LabelTable table;
        table.setDatabaseName(root + "/Labels/");
        table.open();
        QStringList codes;
        // Each row becomes "SCANCODE|NAME|FORMAT". A single QStringList comparison then checks the
        // order, the matched names and the formats.
        for (table.first(); !table.eof(); table.next())
            codes << table.fieldByName("SCANCODE").asString() + "|" +
                         table.fieldByName("NAME").asString() + "|" +
                         table.fieldByName("FORMAT").asString();
        return codes;
    }

    QTemporaryDir dir;
    QString root;
    QString shelf;
};

TEST_F(ImportCommandTest, ImportsTheDemoShelfFileWithTheFoldersSettings)
{
    // Code kind PLU, Other Description, the second listed label format.
    platform::IniFile general(root + "/Handix.ini");
    general.writeInteger("GENERAL", "DEFAULT_SCANCODE", 0);
    general.writeInteger("GENERAL", "DEFAULT_DESC", 2);
    general.writeInteger("GENERAL", "DEFAULT_LABEL", 1);
    // The last column is a count: 2 for 100012 stores that row twice. The total is 2 + 1 + 1 = 4
    // rows, and the unmatched "nothing" is still stored, as "<Not Found>".
    test::TestFiles::write(shelf, "0001  1     100012                   2\r\n"
                                  "0001  1     100002                   1\r\n"
                                  "0001  1     nothing                  1\r\n");
    const ToolRun run = tool({"import", root});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    // The unmatched code is reported on standard output, yet the run still exits 0 and counts the
    // row.
    EXPECT_EQ(run.out, "Error - Code not found! nothing\n"
                       "Imported 4 label rows from " +
                           shelf.toUtf8() + "\n");
    EXPECT_EQ(
        storedCodes(),
        QStringList({"100012|Café Crème 250g (autre) #12|2", "100012|Café Crème 250g (autre) #12|2",
                     "100002|Müsli Crunchy (autre) #2|2", "nothing|<Not Found>|1"}));
}

TEST_F(ImportCommandTest, StopsWithTheMessageAndANonZeroExitCode)
{
    // The second line's count "abc" stops the import. The row already added from the first line
    // stays in the table, as storedCodes shows.
    test::TestFiles::write(shelf, "0001  1     100012                   1\r\n"
                                  "0001  1     100013                 abc\r\n");
    ToolRun run = tool({"import", root});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("'abc' is not a valid integer value")) << run.err.constData();
    EXPECT_TRUE(run.out.contains("Rows added before the error: 1"));
    EXPECT_EQ(storedCodes().size(), 1);

    // With Shelf.TXT gone the run fails before touching the table, so the one earlier row remains.
    QFile::remove(shelf);
    run = tool({"import", root});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("File Not Found! " + shelf.toUtf8())) << run.err.constData();
    EXPECT_EQ(storedCodes().size(), 1) << "nothing changed";

    // Removing the table file itself gives a different message. Running without the folder
    // argument is a usage error, exit code 2.
    QFile::remove(root + "/Labels/Shelvix.DB");
    run = tool({"import", root});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.err.contains("no label table at")) << run.err.constData();
    EXPECT_EQ(tool({"import"}).exitCode, 2);
}

// A machine without a language setting (LANG unset, or C) names no numeric date separator: the
// rows get day/month/year with '/', and prices keep their decimal point.
TEST_F(ImportCommandTest, WritesNumericDatesUnderTheMachinesDefaultLocale)
{
    platform::IniFile(root + "/Handix.ini").writeInteger("GENERAL", "DEFAULT_SCANCODE", 0);
    test::TestFiles::write(shelf, "0001  1     100012                   1\r\n");
    // nullptr sets no LC_ALL at all. Every LANG, LANGUAGE and LC_ variable has already been
    // removed, so that case runs with no locale whatever.
    const char* const locales[] = {nullptr, "C", "C.UTF-8"};
    for (const char* locale : locales) {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const QString& name : environment.keys())
            if (name == "LANG" || name == "LANGUAGE" || name.startsWith("LC_"))
                environment.remove(name);
        if (locale)
            environment.insert("LC_ALL", locale);
        // The date is taken both before and after the run, so a run that crosses midnight still
        // matches one of the two.
        const QDate before = QDate::currentDate();
        const ToolRun run = tool({"import", root}, environment);
        ASSERT_EQ(run.exitCode, 0) << run.err.constData();
        const auto row = firstRow();
        const QStringList today = {before.toString("dd/MM/yyyy"),
                                   QDate::currentDate().toString("dd/MM/yyyy")};
        const char* name = locale ? locale : "no locale set";
        EXPECT_TRUE(today.contains(row.at("DATE_FROM")))
            << name << ": " << row.at("DATE_FROM").toStdString();
        EXPECT_EQ(row.at("DATE_TO"), row.at("DATE_FROM")) << name;
        EXPECT_EQ(row.at("PRICE"), "7.99") << name;
    }
}

// With formats "02" and "05" named, position 1 is format 5.
TEST_F(ImportCommandTest, UsesTheFormatNumberTheChosenEntryShows)
{
    test::TestFiles::write(root + "/Shelvix.ini",
                           "[LABEL_FORMAT]\r\n02=Promotion\r\n05=Clearance\r\n");
    // DEFAULT_LABEL 1 is the second named entry, "05", which is stored as the number 5 without its
    // leading zero.
    platform::IniFile(root + "/Handix.ini").writeInteger("GENERAL", "DEFAULT_LABEL", 1);
    platform::IniFile(root + "/Handix.ini").writeInteger("GENERAL", "DEFAULT_SCANCODE", 0);
    test::TestFiles::write(shelf, "0001  1     100012                   1\r\n");
    const ToolRun run = tool({"import", root});
    ASSERT_EQ(run.exitCode, 0) << run.err.constData();
    EXPECT_EQ(firstRow().at("FORMAT"), "5");
}

} // namespace

} // namespace shelvix
