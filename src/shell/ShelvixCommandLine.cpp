/*
 * Answers a command line of exactly one argument when that argument is --help, --version or --man,
 * compared exactly. The text goes to standard output and the result is 0. Anything else returns
 * nullopt.
 */
#include "shell/ShelvixCommandLine.h"

#include "manual/ProgramInfo.h"
#include "shell/ShelvixManual.h"

#include <QTextStream>
#include <cstring>

namespace shelvix {

std::optional<int> answerShelvixOption(int argc, char** argv)
{
    if (argc != 2)
        return std::nullopt;
    QTextStream out(stdout);
    if (std::strcmp(argv[1], "--help") == 0)
        out << shelvixManual().helpText();
    else if (std::strcmp(argv[1], "--version") == 0)
        out << manual::ProgramInfo::versionLine(QStringLiteral("shelvix")) << '\n';
    else if (std::strcmp(argv[1], "--man") == 0)
        out << shelvixManual().roff(manual::ProgramInfo::version());
    else
        return std::nullopt;
    return 0;
}

} // namespace shelvix
