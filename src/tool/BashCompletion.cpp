/*
 * Builds the shelvix-tool bash completion script as a single string from the command table. For
 * each command, wordsOf splits the usage text into its --options, the value each option takes and
 * the command's own argument, and maps the value names DIR, FILE and GROUP to compgen actions.
 * bashCompletion gathers these into three case lists: one keyed by the command word, one by the
 * previous word and one for the command's argument. It then fills them into a fixed script
 * template, which completes options after a dash and otherwise an option's value or the command's
 * argument.
 */
#include "tool/BashCompletion.h"

#include <QRegularExpression>

namespace shelvix {

namespace {

// The compgen action that completes an argument named name, or empty when its values cannot be
// listed.
QString completionOf(const QString& name)
{
    // Any other name, such as N or CODE, gives an empty action, and the script then offers no
    // completion for that word.
    if (name == QLatin1String("DIR"))
        return QStringLiteral("-d");
    if (name == QLatin1String("FILE"))
        return QStringLiteral("-f");
    if (name == QLatin1String("GROUP"))
        return QStringLiteral("-g");
    return QString();
}

// The completion words of one command, taken from its usage text alone.
struct CommandWords
{
    QStringList options;
    QStringList optionArguments; // "--out) action" lines of a case statement
    QString positional;          // the action for the command's own argument
};

// Walks the usage tokens once. In "--since-last --offers-starting N", --since-last is followed by
// a dash word and so takes no value. --offers-starting takes N and gives the line
// "--offers-starting) action= ;;", and N is skipped so that it is not read as the positional
// argument.
CommandWords wordsOf(const ToolCommand& command)
{
    CommandWords words;
    // Brackets, parentheses and the | of alternatives are dropped along with the spaces, so
    // "[--list [--csv] | --shelf-file FILE]" yields the tokens --list, --csv, --shelf-file and
    // FILE.
    static const QRegularExpression separators(QStringLiteral("[\\s\\[\\]()|]+"));
    const QStringList tokens = command.usage.split(separators, Qt::SkipEmptyParts);
    bool positionalSeen = false;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const QString& token = tokens[i];
        if (token.startsWith(QLatin1String("--"))) {
            words.options.append(token);
            const bool takesValue = i + 1 < tokens.size() && !tokens[i + 1].startsWith('-');
            if (takesValue) {
                words.optionArguments.append(
                    QStringLiteral("%1) action=%2 ;;").arg(token, completionOf(tokens[i + 1])));
                ++i;
            }
        } else if (!positionalSeen) {
            // Only the first token that is neither an option nor an option's value sets the
            // positional action; later ones are ignored.
            positionalSeen = true;
            words.positional = completionOf(token);
        }
    }
    return words;
}

} // namespace

QString bashCompletion(const std::vector<ToolCommand>& commands)
{
    QStringList names;
    QString optionCases;
    QString argumentCases;
    QString positionalCases;
    for (const ToolCommand& command : commands) {
        names.append(command.name);
        const CommandWords words = wordsOf(command);
        optionCases += QStringLiteral("        %1) options=\"%2\" ;;\n")
                           .arg(command.name, words.options.join(QLatin1Char(' ')));
        // Every command gets a positional line, with an empty action when its argument has no
        // completion; the leading spaces match the nesting of the case statements in the template.
        positionalCases += QStringLiteral("                %1) action=%2 ;;\n")
                               .arg(command.name, words.positional);
        // The previous-word case is shared by all commands, so a line already added for an earlier
        // command is not repeated. When two commands give one option different actions, both lines
        // stay and bash uses the first pattern that matches.
        for (const QString& line : words.optionArguments)
            if (!argumentCases.contains(line))
                argumentCases += QStringLiteral("        ") + line + QLatin1Char('\n');
    }

    // The multi-argument arg fills the four markers in one pass, so a % inside a command name or
    // option is not read as a marker. compopt -o filenames is skipped for group names, and IFS is
    // set to a newline so that names with spaces come back whole.
    return QStringLiteral(
               "# bash completion for shelvix-tool; written from its command table by the build.\n"
               "_shelvix_tool()\n"
               "{\n"
               "    local cur=${COMP_WORDS[COMP_CWORD]} prev=${COMP_WORDS[COMP_CWORD-1]}\n"
               "    local options= action=\n"
               "    COMPREPLY=()\n"
               "    if [ \"$COMP_CWORD\" -eq 1 ]; then\n"
               "        COMPREPLY=($(compgen -W \"%1 --help --version\" -- \"$cur\"))\n"
               "        return\n"
               "    fi\n"
               "    case ${COMP_WORDS[1]} in\n"
               "%2"
               "        *) return ;;\n"
               "    esac\n"
               "    case $prev in\n"
               "%3"
               "        *)\n"
               "            if [[ $cur == -* ]]; then\n"
               "                COMPREPLY=($(compgen -W \"$options\" -- \"$cur\"))\n"
               "                return\n"
               "            fi\n"
               "            case ${COMP_WORDS[1]} in\n"
               "%4"
               "            esac ;;\n"
               "    esac\n"
               "    [ -n \"$action\" ] || return\n"
               "    [ \"$action\" = -g ] || compopt -o filenames 2>/dev/null\n"
               "    local IFS=$'\\n'\n"
               "    COMPREPLY=($(compgen $action -- \"$cur\"))\n"
               "}\n"
               "complete -F _shelvix_tool shelvix-tool\n")
        .arg(names.join(QLatin1Char(' ')), optionCases, argumentCases, positionalCases);
}

} // namespace shelvix
