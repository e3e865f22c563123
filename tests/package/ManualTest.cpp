/*
 * Checks ManPage's two renderings, roff for the manual page and plain help text, against a small
 * hand-built page, then checks that the tool's manual lists exactly the command table. The last
 * test starts both built programs with no display and an unusable runtime folder and checks that
 * --version and --help still answer. runProgram starts a binary from the test bin folder and
 * returns its exit code and standard output.
 */
#include "manual/ManPage.h"
#include "support/TestFiles.h"
#include "tool/ToolCommands.h"
#include "tool/ToolManual.h"

#include <QProcess>
#include <algorithm>
#include <gtest/gtest.h>

namespace shelvix {

namespace {

using manual::ManPage;

struct ProgramRun
{
    // Stays -1 when the program does not finish within the timeout.
    int exitCode = -1;
    QString out;
};

ProgramRun runProgram(const QString& program, const QStringList& arguments,
                      const QProcessEnvironment& env)
{
    QProcess process;
    process.setProcessEnvironment(env);
    process.start(test::TestFiles::binFolder() + '/' + program, arguments);
    // On timeout the default ProgramRun comes back; standard error is never read.
    if (!process.waitForFinished(60000))
        return {};
    return {process.exitCode(), QString::fromUtf8(process.readAllStandardOutput())};
}

// The first option carries a brief text ("write") that help uses, the second has none so help
// shows its full text; the final flag puts Options into help and keeps Examples out of it.
ManPage smallPage()
{
    ManPage page;
    page.name = "shelf-tool";
    page.summary = "prints shelf labels";
    page.synopsis = {"render DIR --out FILE [--format N]", "--version"};
    page.sections.append({"Options",
                          {},
                          {{"--out FILE", "Write to FILE.", "write"},
                           {"--format N", ".rtm files\\templates are read-only"}},
                          true});
    page.sections.append({"Examples",
                          {"'Quoted' first, then more words than fit on one line of help text "
                           "so that it has to be filled"},
                          {{"shelf-tool render /opt/x --out a.pdf", "A PDF of Shelf.TXT."}},
                          false});
    return page;
}

// Options bold, argument names italic, minus signs and backslashes escaped, no line starting
// with a control character.
TEST(PackageManual, RoffSetsOptionsAndArgumentNamesAndEscapesWhatRoffWouldRead)
{
    // The version argument lands in the header; the text lines starting with "." or "'" get a
    // leading "\&", the backslash becomes "\e", and in the example only the option is bolded while
    // its plain words stay unset.
    EXPECT_EQ(smallPage().roff("9.9"),
              ".TH SHELF\\-TOOL 1 \"\" \"Shelvix 9.9\" \"User Commands\"\n"
              ".nh\n"
              ".SH NAME\n"
              "shelf\\-tool \\- prints shelf labels\n"
              ".SH SYNOPSIS\n"
              ".B shelf\\-tool\n"
              "render \\fIDIR\\fR \\fB\\-\\-out\\fR \\fIFILE\\fR [\\fB\\-\\-format\\fR \\fIN\\fR]\n"
              ".br\n"
              ".B shelf\\-tool\n"
              "\\fB\\-\\-version\\fR\n"
              ".SH OPTIONS\n"
              ".TP\n"
              "\\fB\\-\\-out\\fR \\fIFILE\\fR\n"
              "Write to FILE.\n"
              ".TP\n"
              "\\fB\\-\\-format\\fR \\fIN\\fR\n"
              "\\&.rtm files\\etemplates are read\\-only\n"
              ".SH EXAMPLES\n"
              ".PP\n"
              "\\&'Quoted' first, then more words than fit on one line of help text so that it "
              "has to be filled\n"
              ".TP\n"
              "shelf\\-tool render /opt/x \\fB\\-\\-out\\fR a.pdf\n"
              "A PDF of Shelf.TXT.\n");
}

TEST(PackageManual, HelpHasTheUsageLinesAndTheHelpSectionsWithTheirBriefTexts)
{
    // Each synopsis line becomes a usage line, with later ones indented under the first; the
    // options are indented two spaces, and the closing line points to the manual page by name and
    // section.
    EXPECT_EQ(smallPage().helpText(), "usage: shelf-tool render DIR --out FILE [--format N]\n"
                                      "       shelf-tool --version\n"
                                      "\n"
                                      "options:\n"
                                      "  --out FILE   write\n"
                                      "  --format N   .rtm files\\templates are read-only\n"
                                      "\n"
                                      "The manual page shelf-tool(1) tells more.\n");
}

// The manual page and --help are written from the command table: every command, as its usage
// says, and nothing else.
TEST(PackageManual, TheToolsManualHasEveryCommandOfTheCommandTable)
{
    const ManPage manual = toolManual();
    // The command table must appear under a section titled "Commands" for the comparison below to
    // run.
    const auto commands = std::find_if(manual.sections.begin(), manual.sections.end(),
                                       [](const auto& s) { return s.title == "Commands"; });
    ASSERT_NE(commands, manual.sections.end());
    QStringList fromTable;
    for (const ToolCommand& command : toolCommands())
        fromTable.append(command.name + ' ' + command.usage);
    QStringList inManual;
    for (const ManPage::Entry& entry : commands->entries)
        inManual.append(entry.term);
    // The lists are compared in order, so the manual must keep the table's order as well as its
    // entries.
    EXPECT_EQ(inManual, fromTable);
}

// Both programs answer --help and --version before anything else: no display, no lock.
TEST(PackageManual, BothProgramsAnswerVersionAndHelpWithoutADisplay)
{
    // Forcing xcb with no display variables and a runtime folder that cannot exist makes any
    // attempt to open a display or use the runtime folder show up as a failed run.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "xcb");
    env.remove("DISPLAY");
    env.remove("WAYLAND_DISPLAY");
    env.insert("XDG_RUNTIME_DIR", "/proc/no-runtime-folder");
    for (const QString program : {"shelvix", "shelvix-tool"}) {
        const ProgramRun version = runProgram(program, {"--version"}, env);
        EXPECT_EQ(version.exitCode, 0) << program.toStdString();
        // The expected text is the program name, a space, the build's project version and a
        // newline, nothing else.
        EXPECT_EQ(version.out, program + ' ' + SHELVIX_PROJECT_VERSION + '\n');
        const ProgramRun help = runProgram(program, {"--help"}, env);
        EXPECT_EQ(help.exitCode, 0) << program.toStdString();
        // The usage line may end right after the program name or go on with arguments.
        EXPECT_TRUE(help.out.startsWith("usage: " + program + '\n') ||
                    help.out.startsWith("usage: " + program + ' '))
            << help.out.toStdString();
        EXPECT_TRUE(help.out.contains("--version")) << help.out.toStdString();
    }
}

} // namespace

} // namespace shelvix
