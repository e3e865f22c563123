/*
 * Parses init's arguments and lays out the folder through InitFolder::create. It then prints which
 * files were created and which were kept, followed by what is left to fill in.
 */
#include "tool/InitCommand.h"

#include "platform/data/DatabaseAlias.h"
#include "tool/InitFolder.h"

#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

namespace shelvix {

int initCommand(const QStringList& arguments)
{
    QString folder;
    InitFolder::Options options;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // --group takes the next argument; without one it falls to the usage branch because it
        // starts with '-'. A second folder or any other option is also a usage error.
        if (argument == QLatin1String("--group") && i + 1 < arguments.size()) {
            options.group = arguments[++i];
        } else if (!argument.startsWith(QLatin1Char('-')) && folder.isEmpty()) {
            folder = argument;
        } else {
            QTextStream(stderr) << "usage: shelvix-tool init [DIR] [--group GROUP]\n";
            return 2;
        }
    }
    if (folder.isEmpty())
        folder = QCoreApplication::applicationDirPath();
    // Made absolute and cleaned so the folder printed below is the one that was laid out.
    folder = QDir::cleanPath(QDir(folder).absolutePath());

    const InitFolder::Result result = InitFolder::create(folder, options);
    QTextStream out(stdout);
    out << "Program folder " << folder << ":\n";
    for (const QString& name : result.created)
        out << "  created " << name << '\n';
    for (const QString& name : result.kept)
        out << "  kept    " << name << '\n';
    if (!options.group.isEmpty())
        out << "Group " << options.group << " may write the settings the program changes.\n";
    out << "Before the first start, set the POS database and its password in " << folder << '/'
        << platform::DatabaseAlias::FileName
        << ", the store code in Register.ini and the names of the "
        << "label formats in Shelvix.ini.\n";
    return 0;
}

} // namespace shelvix
