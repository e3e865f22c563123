#pragma once

#include "platform/errors/AppError.h"

#include <QStringList>
#include <optional>

namespace shelvix {

// The options of shelvix-tool that are no command: --version, and for the build the hidden
// --man (its manual page in roff) and --bash-completion (its completion script). Returns the
// exit code when the command line was one of them.
std::optional<int> answerToolOption(const QStringList& arguments);

// Reads a command's arguments one by one: options, their values, and the command's one
// positional argument (its program folder). Every error it raises ends with the command's usage.
//
//     OptionReader reader(arguments, usage());
//     while (reader.next()) {
//         if (reader.is("--out")) options.out = reader.value();
//         else reader.positional(options.programFolder);
//     }
class OptionReader
{
public:
    OptionReader(const QStringList& arguments, QString usage);

    // Moves to the next argument; false after the last.
    bool next();
    const QString& argument() const { return m_arguments[m_index]; }
    bool is(const char* option) const { return argument() == QLatin1String(option); }
    // The value that follows the current option; "--x needs a value" when none does.
    QString value();
    // Takes the current argument as the positional one: an unknown option, or a second
    // positional argument, is an error.
    void positional(QString& into) const;

    // An error about the arguments: the text, then the usage on a line of its own.
    platform::AppError usageError(const QString& what) const;

private:
    const QStringList& m_arguments;
    QString m_usage;
    qsizetype m_index = -1;
};

} // namespace shelvix
