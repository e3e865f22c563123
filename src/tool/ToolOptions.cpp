/*
 * Answers the informational options of shelvix-tool and provides OptionReader, a cursor over one
 * command's arguments. answerToolOption handles a lone --version, --man or --bash-completion. A
 * command loops on next, calls value for an option's argument, positional for a plain argument,
 * and usageError to throw a message followed by its usage.
 */
#include "tool/ToolOptions.h"

#include "manual/ProgramInfo.h"
#include "tool/BashCompletion.h"
#include "tool/ToolCommands.h"
#include "tool/ToolManual.h"

#include <QTextStream>

namespace shelvix {

std::optional<int> answerToolOption(const QStringList& arguments)
{
    // Only a lone option counts; "render --version" goes on to dispatch.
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
    // Reached only after one of the three options printed its answer.
    return 0;
}

} // namespace shelvix

namespace shelvix {

OptionReader::OptionReader(const QStringList& arguments, QString usage)
    : m_arguments(arguments), m_usage(std::move(usage))
{
}

bool OptionReader::next()
{
    // Pre-increments, so a loop calls next before reading each argument; false once past the last.
    return ++m_index < m_arguments.size();
}

QString OptionReader::value()
{
    // A trailing option such as "--out" throws "--out needs a value" and the usage; otherwise the
    // index steps past the value.
    if (m_index + 1 >= m_arguments.size())
        throw usageError(QStringLiteral("%1 needs a value").arg(argument()));
    return m_arguments[++m_index];
}

void OptionReader::positional(QString& into) const
{
    // Rejects a "--" option the command did not match, then a second plain argument into a field
    // already filled.
    if (argument().startsWith(QLatin1String("--")))
        throw usageError(QStringLiteral("unknown option %1").arg(argument()));
    if (!into.isEmpty())
        throw usageError(QStringLiteral("unexpected argument %1").arg(argument()));
    into = argument();
}

platform::AppError OptionReader::usageError(const QString& what) const
{
    // The message, a newline, then the usage.
    return platform::AppError(what + QLatin1Char('\n') + m_usage);
}

} // namespace shelvix
