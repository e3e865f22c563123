#pragma once

#include <QString>
#include <QStringList>
#include <functional>

namespace shelvix {

// One subcommand of shelvix-tool. run gets the arguments after the command's name and returns
// the process exit code; it reports problems on standard error.
struct ToolCommand
{
    QString name;
    QString usage;   // the arguments, e.g. "DIR"
    QString summary; // one line for the help text
    std::function<int(const QStringList& arguments)> run;
};

} // namespace shelvix
