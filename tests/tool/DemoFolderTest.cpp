/*
 * Runs the built shelvix-tool binary as a child process and checks its "demo" command. A
 * successful run lays out a program folder with an executable, a label sheet catalogue that reads
 * without problems, and ini files that point at the folder's own Labels folder. Bad use gives exit
 * code 2 and a usage or unknown-command message on standard error, while a folder that cannot be
 * written gives exit code 1.
 */
#include "platform/ini/IniFile.h"
#include "report/io/LabelSheetReader.h"
#include "support/TestFiles.h"

#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix {

namespace {

int runTool(const QStringList& arguments, QByteArray* errors = nullptr)
{
    QProcess tool;
    tool.start(test::TestFiles::binFolder() + "/shelvix-tool", arguments);
    // A tool that runs past 60 seconds yields -1, which no test expects, so a hang fails the
    // assertion instead of blocking the suite.
    if (!tool.waitForFinished(60000))
        return -1;
    // Standard error is read only after the process ends, so it holds the tool's whole error
    // output.
    if (errors)
        *errors = tool.readAllStandardError();
    return tool.exitCode();
}

TEST(DemoFolderTest, LaysOutAProgramFolderThatPointsIntoItself)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/demo";
    ASSERT_EQ(runTool({"demo", root}), 0);

    EXPECT_TRUE(QFileInfo(root + "/shelvix").isExecutable());
    // The program's label sheet catalogue goes with it, so the demo's designer offers the sheets.
    EXPECT_EQ(report::LabelSheetReader::readProgramFolder(root).problems, QStringList());
    EXPECT_GE(report::LabelSheetReader::readProgramFolder(root).sheets.size(), 20);
    EXPECT_EQ(platform::IniFile(root + "/Register.ini").readString("STORE", "DEFAULT_STORE", ""),
              "0001");
    const QString templateFolder =
        platform::IniFile(root + "/Handix.ini").readString("GENERAL", "TEMPLATE_FILE_PATH", "");
    // The stored path is absolute, so the test compares it with QFileInfo's absolute form of root
    // rather than with root itself.
    EXPECT_EQ(templateFolder, QFileInfo(root).absoluteFilePath() + "/Labels");
    EXPECT_TRUE(QFileInfo(templateFolder).isDir());
    const platform::IniFile formats(root + "/Shelvix.ini");
    // Formats 01 to 03 must be named and 04 must not, so the demo offers exactly these three label
    // formats.
    for (const char* key : {"01", "02", "03"})
        EXPECT_FALSE(formats.readString("LABEL_FORMAT", key, "").isEmpty()) << key;
    EXPECT_TRUE(formats.readString("LABEL_FORMAT", "04", "").isEmpty());
}

TEST(DemoFolderTest, ReportsBadUseClearly)
{
    QByteArray errors;
    EXPECT_EQ(runTool({"demo"}, &errors), 2);
    EXPECT_TRUE(errors.contains("usage: shelvix-tool demo DIR"));
    EXPECT_EQ(runTool({"no-such-command"}, &errors), 2);
    EXPECT_TRUE(errors.contains("unknown command 'no-such-command'"));
    // Exit code 1, unlike the usage errors' 2, marks a run whose arguments were fine but whose
    // target folder could not be written.
    EXPECT_EQ(runTool({"demo", "/proc/no/such/folder"}, &errors), 1);
    EXPECT_TRUE(errors.contains("Unable to write to /proc/no/such/folder")) << errors.constData();
}

} // namespace

} // namespace shelvix
