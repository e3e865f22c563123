/*
 * Checks a Port setting and hands a finished file to CUPS's lp as a raw job. isQueue tells queue
 * names apart from old port names, isValidQueueName limits what reaches lp, and submit runs lp
 * without a shell, waits for it and turns any failure into an AppError that carries lp's output.
 */
#include "report/devices/RawPrintQueue.h"

#include "platform/errors/AppError.h"

#include <QProcess>
#include <QRegularExpression>

namespace shelvix::report {

namespace RawPrintQueue {

bool isQueue(const QString& port)
{
    const QString p = port.trimmed();
    if (p.isEmpty())
        return false;
    // The whole string must match, in any case, with an optional colon: "lpt1:" and "FILE" are
    // ports, while "Office" is a queue.
    static const QRegularExpression oldPort(
        QStringLiteral("^(LPT[1-9]|COM[1-9]|PRN|AUX|NUL|FILE):?$"),
        QRegularExpression::CaseInsensitiveOption);
    return !oldPort.match(p).hasMatch();
}

bool isValidQueueName(const QString& name)
{
    if (name.isEmpty() || name.size() > 127 || name.startsWith(QLatin1Char('-')))
        return false;
    for (QChar c : name) {
        const char16_t u = c.unicode();
        // Control characters, space, DEL and every non-ASCII character are rejected, along with
        // the listed signs.
        if (u <= 0x20 || u >= 0x7F || u == '/' || u == '#' || u == '\\' || u == '"' || u == '\'')
            return false;
    }
    return true;
}

void submit(const QString& queue, const QString& fileName, const QString& title)
{
    if (!isValidQueueName(queue))
        throw platform::AppError(
            QStringLiteral("\"%1\" is not the name of a printer queue").arg(queue));
    QProcess lp;
    lp.setProcessChannelMode(QProcess::MergedChannels);
    QStringList arguments{QStringLiteral("-d"), queue, QStringLiteral("-o"), QStringLiteral("raw")};
    if (!title.isEmpty())
        arguments << QStringLiteral("-t") << title;
    // "--" ends lp's options, so a file name that starts with '-' is still read as a file.
    arguments << QStringLiteral("--") << fileName;
    lp.start(QStringLiteral("lp"), arguments);
    if (!lp.waitForStarted(10000))
        throw platform::AppError(
            QStringLiteral("Unable to print to the queue %1: lp (CUPS) is not installed")
                .arg(queue));
    // lp is given the file by name, so its input is closed at once.
    lp.closeWriteChannel();
    if (!lp.waitForFinished(60000) || lp.exitStatus() != QProcess::NormalExit ||
        lp.exitCode() != 0) {
        const QString said = QString::fromLocal8Bit(lp.readAll()).trimmed();
        // Stops an lp that is still running after the 60 s wait; the output read just before gives
        // the reason for the refusal.
        lp.kill();
        throw platform::AppError(QStringLiteral("Unable to print to the queue %1%2")
                                     .arg(queue, said.isEmpty() ? QString() : ": " + said));
    }
}

} // namespace RawPrintQueue

} // namespace shelvix::report
