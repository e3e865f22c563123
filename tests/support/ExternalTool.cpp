/*
 * Runs a program to completion, waiting up to two minutes, and returns its standard output decoded
 * as UTF-8.
 */
#include "support/ExternalTool.h"

#include <QProcess>

namespace shelvix::test {

namespace ExternalTool {

QString run(const QString& program, const QStringList& arguments, bool* ok, QString* standardError)
{
    QProcess process;
    process.start(program, arguments);
    const bool finished = process.waitForFinished(120000);
    // ok is false on a timeout, a crash or a non-zero exit code.
    if (ok)
        *ok = finished && process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
    if (standardError) {
        *standardError = QString::fromUtf8(process.readAllStandardError());
        // When the program failed to start or to finish, Qt's reason is added after its error
        // output.
        if (process.error() != QProcess::UnknownError)
            standardError->append(process.errorString());
    }
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace ExternalTool

} // namespace shelvix::test
