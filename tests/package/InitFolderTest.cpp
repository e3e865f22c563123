/*
 * Checks InitFolder::create, which lays out a store folder: settings files, an Aliases.ini whose
 * placeholder password DatabaseAlias::load refuses, report templates and an empty Paradox label
 * table. Running it again keeps what exists and recreates only what is missing. Given a group, it
 * sets group ownership and modes, even on a folder laid out before, and an unknown group fails
 * before anything is written. The last test runs the built shelvix-tool init command and checks
 * its output and exit codes.
 */
#include "tool/InitFolder.h"

#include "platform/data/DatabaseAlias.h"
#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "platform/paradox/ParadoxTable.h"
#include "report/io/TemplateReader.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shelvix {

namespace {

using platform::AppError;
using platform::DatabaseAlias;
using platform::DatabaseError;
using platform::IniFile;

// %1 takes a two-digit format number; the layout writes templates for formats 01 to 05.
const QString Templates = QStringLiteral("Reports/Misc/Re-Print Shelf Label %1.rtm");

// A failed stat records a test failure but still returns the zeroed struct, so the caller's checks
// fail instead of reading garbage.
struct stat statOf(const QString& path)
{
    struct stat st
    {
    };
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0) << path.toStdString();
    return st;
}

mode_t modeOf(const QString& path)
{
    // The mask keeps the permission, setuid, setgid and sticky bits and drops the file-type bits,
    // so a folder compares directly against a value such as 02775.
    return statOf(path).st_mode & 07777;
}

TEST(PackageInitFolder, LaysOutEmptySettingsAnAliasToFillInTemplatesAndAnEmptyLabelTable)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/store";
    // The root does not exist yet and no group is given, so every file lands in created and none
    // in kept.
    const InitFolder::Result result = InitFolder::create(root, {});

    EXPECT_TRUE(result.kept.isEmpty());
    EXPECT_TRUE(result.created.contains("Aliases.ini"));
    EXPECT_EQ(IniFile(root + "/Handix.ini").readString("GENERAL", "TEMPLATE_FILE_PATH", ""),
              root + "/Labels");
    EXPECT_EQ(IniFile(root + "/Handix.ini").readInteger("GENERAL", "DEFAULT_LABEL", -1), 0);
    EXPECT_EQ(IniFile(root + "/Register.ini").readString("STORE", "DEFAULT_STORE", "x"), "");
    for (const char* format : {"01", "02", "03", "04", "05"})
        EXPECT_EQ(IniFile(root + "/Shelvix.ini").readString("LABEL_FORMAT", format, "x"), "");
    EXPECT_TRUE(QFileInfo(root + "/Report.ini").isFile());
    for (const char* format : {"01", "05"})
        EXPECT_NO_THROW(report::TemplateReader::read(root + '/' + Templates.arg(format))) << format;

    platform::ParadoxTable table(root + "/Labels/Shelvix.DB");
    // The callback does nothing; the scan only has to read through the table before its row count
    // is checked.
    table.scan([](platform::ParadoxRowLocation, const char*) {});
    EXPECT_EQ(table.rowCount(), 0);
    EXPECT_GE(table.fieldIndex("SCANCODE"), 0);

    // The password file is its owner's alone from the moment it exists.
    EXPECT_EQ(modeOf(root + "/Aliases.ini"), 0600u);
}

TEST(PackageInitFolder, TheProgramRefusesThePlaceholderPasswordAndNamesTheFileToEdit)
{
    QTemporaryDir dir;
    InitFolder::create(dir.path(), {});
    const QString aliases = dir.path() + "/Aliases.ini";
    try {
        // The freshly written alias still holds the placeholder, so load must throw; reaching FAIL
        // means it was taken.
        DatabaseAlias::load(dir.path(), "QuarvoApp");
        FAIL() << "the placeholder password was accepted";
    } catch (const DatabaseError& error) {
        const QString message = error.message();
        EXPECT_TRUE(message.contains("Database alias QuarvoApp: the password is not set yet"))
            << message.toStdString();
        EXPECT_TRUE(message.contains("Edit " + aliases)) << message.toStdString();
        EXPECT_TRUE(message.contains("PASSWORD=")) << message.toStdString();
    }

    // Blanks around the placeholder change nothing; a real password is taken.
    IniFile(aliases).writeString("QuarvoApp", "PASSWORD",
                                 IniFile(aliases).readString("QuarvoApp", "PASSWORD", "") + "  ");
    EXPECT_THROW(DatabaseAlias::load(dir.path(), "QuarvoApp"), DatabaseError);
    IniFile(aliases).writeString("QuarvoApp", "PASSWORD", "s3cret");
    const DatabaseAlias alias = DatabaseAlias::load(dir.path(), "QuarvoApp");
    EXPECT_EQ(alias.password, "s3cret");
    // Driver and user name come from the alias that create wrote, not from the test.
    EXPECT_EQ(alias.driver, "QPSQL");
    EXPECT_EQ(alias.userName, "KZTDBA");
}

TEST(PackageInitFolder, RunningAgainKeepsEveryFileAsTheStoreLeftIt)
{
    QTemporaryDir dir;
    InitFolder::create(dir.path(), {});
    IniFile(dir.path() + "/Register.ini").writeString("STORE", "DEFAULT_STORE", "0042");
    IniFile(dir.path() + "/Aliases.ini").writeString("QuarvoApp", "PASSWORD", "s3cret");
    QFile::remove(dir.path() + '/' + Templates.arg("03"));

    // Of the eleven files (five settings files, the label table, five templates) only the removed
    // template is recreated, leaving ten kept, and the edited values survive.
    const InitFolder::Result again = InitFolder::create(dir.path(), {});
    EXPECT_EQ(again.created, QStringList{Templates.arg("03")});
    EXPECT_EQ(again.kept.size(), 10);
    EXPECT_EQ(IniFile(dir.path() + "/Register.ini").readString("STORE", "DEFAULT_STORE", ""),
              "0042");
    EXPECT_EQ(DatabaseAlias::load(dir.path(), "QuarvoApp").password, "s3cret");
}

// The operators' group owns the folders and may write what the program writes; the folders pass
// their group on to the files the program replaces. A folder laid out before gets the same.
TEST(PackageInitFolder, AGroupOwnsTheFoldersAndMayWriteWhatTheProgramWrites)
{
    // The process's own effective group is one it may hand files to without privilege.
    const struct group* own = ::getgrgid(::getegid());
    ASSERT_NE(own, nullptr);
    QTemporaryDir dir;
    InitFolder::create(dir.path(), {});
    InitFolder::create(dir.path(), {QString::fromLocal8Bit(own->gr_name)});

    const struct
    {
        const char* path;
        mode_t mode;
    } expected[] = {
        {"", 02775},
        {"Labels", 02775},
        {"Reports", 02775},
        {"Reports/Misc", 02775},
        {"Handix.ini", 0664},
        {"Report.ini", 0664},
        {"Labels/Shelvix.DB", 0664},
        {"Reports/Misc/Re-Print Shelf Label 02.rtm", 0664},
        {"Register.ini", 0644},
        {"Shelvix.ini", 0644},
        {"Aliases.ini", 0640},
    };
    for (const auto& entry : expected) {
        const QString path = dir.path() + '/' + entry.path;
        EXPECT_EQ(modeOf(path), entry.mode) << entry.path;
        EXPECT_EQ(statOf(path).st_gid, own->gr_gid) << entry.path;
    }
}

TEST(PackageInitFolder, AnUnknownGroupStopsBeforeAnythingIsWritten)
{
    QTemporaryDir dir;
    const QString root = dir.path() + "/store";
    try {
        // The group is checked first, so the failure leaves no root folder behind.
        InitFolder::create(root, {"no-such-group-of-operators"});
        FAIL() << "an unknown group was accepted";
    } catch (const AppError& error) {
        EXPECT_EQ(error.message(), "unknown group no-such-group-of-operators");
    }
    EXPECT_FALSE(QFileInfo::exists(root));
}

TEST(PackageInitFolder, TheCommandLaysOutTheFolderGivenAndRefusesBadUse)
{
    QTemporaryDir dir;
    // Returns -1 if the tool runs past sixty seconds; otherwise it collects standard output
    // followed by standard error so both messages can be searched.
    const auto run = [](const QStringList& arguments, QByteArray* out = nullptr) {
        QProcess tool;
        tool.start(test::TestFiles::binFolder() + "/shelvix-tool", QStringList{"init"} + arguments);
        if (!tool.waitForFinished(60000))
            return -1;
        if (out)
            *out = tool.readAllStandardOutput() + tool.readAllStandardError();
        return tool.exitCode();
    };
    QByteArray said;
    ASSERT_EQ(run({dir.path() + "/store"}, &said), 0) << said.constData();
    EXPECT_TRUE(said.contains("created Aliases.ini"));
    EXPECT_TRUE(said.contains("its password in " + (dir.path() + "/store/Aliases.ini").toUtf8()))
        << said.constData();

    // A missing group value, two folders, an unknown option and an unsupported flag each exit with
    // code 2 and print the usage line.
    const QStringList badUses[] = {
        {"--group"}, {dir.path(), dir.path()}, {"--owner", "root"}, {dir.path(), "--force"}};
    for (const QStringList& arguments : badUses) {
        EXPECT_EQ(run(arguments, &said), 2) << arguments.join(' ').toStdString();
        EXPECT_TRUE(said.contains("usage: shelvix-tool init [DIR] [--group GROUP]"));
    }
    // A well-formed call naming an unknown group exits with 1, not the usage code 2.
    EXPECT_EQ(run({dir.path() + "/other", "--group", "no-such-group-of-operators"}, &said), 1);
    EXPECT_TRUE(said.contains("shelvix-tool init: unknown group no-such-group-of-operators"));
}

} // namespace

} // namespace shelvix
