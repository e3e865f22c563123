#include "tool/ToolOptions.h"

#include "manual/ProgramInfo.h"
#include "tool/BashCompletion.h"
#include "tool/ToolCommands.h"
#include "tool/ToolManual.h"

#include <QTextStream>

namespace shelvix {

std::optional<int> answerToolOption(const QStringList& arguments)
{
    if (arguments.size() != 1)
        return std::nullopt;
    QTextStream out(stdout);
    const QString& option = arguments.front();
    if (option == QLatin1String("--version"))
        out << manual::ProgramInfo::versionLine(QStringLiteral("shelvix-tool")) << '\n';
    else if (option == QLatin1String("--man"))
        out << toolManual().roff(manual::ProgramInfo::version());
    else if (option == QLatin1String("--bash-completion"))
        out << bashCompletion(toolCommands());
    else
        return std::nullopt;
    return 0;
}

} // namespace shelvix
