/*
 * Converts exported files with LibreOffice's soffice in one headless run, then checks that each
 * expected output file appeared.
 */
#include "support/OfficeSuite.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>

namespace shelvix::test {

namespace OfficeSuite {

QString csvTarget()
{
    // Separator ',', text in '"', UTF-8, first line 1, no column formats, system language, quote
    // every text cell.
    return QStringLiteral("csv:Text - txt - csv (StarCalc):44,34,76,1,,0,true");
}

QStringList convert(const QStringList& files, const QString& target, const QString& outFolder)
{
    QTemporaryDir profile;
    QProcess soffice;
    soffice.setProcessChannelMode(QProcess::MergedChannels);
    // A fresh profile in a temporary directory, given as a file URL, keeps the run apart from any
    // other soffice instance and its settings.
    QStringList arguments{QStringLiteral("-env:UserInstallation=") +
                              QUrl::fromLocalFile(profile.path()).toString(),
                          QStringLiteral("--headless"),
                          QStringLiteral("--norestore"),
                          QStringLiteral("--convert-to"),
                          target,
                          QStringLiteral("--outdir"),
                          outFolder};
    arguments += files;
    soffice.start(QStringLiteral("soffice"), arguments);
    const bool finished = soffice.waitForFinished(240000);
    // After four minutes soffice is killed, and the log read below still holds its output up to
    // that point.
    if (!finished) {
        soffice.kill();
        soffice.waitForFinished(10000);
    }
    const QString log = QString::fromLocal8Bit(soffice.readAll());
    EXPECT_TRUE(finished) << "soffice did not finish: " << log.toStdString();

    // The output extension is the target up to its first colon: "csv:..." gives "csv", and "pdf"
    // gives "pdf".
    const QString extension = target.section(QLatin1Char(':'), 0, 0);
    QStringList converted;
    for (const QString& file : files) {
        // completeBaseName drops only the last suffix, so "a.b.ods" becomes "a.b.csv". Inputs that
        // share a base name map to the same output file.
        const QString out = QDir(outFolder).filePath(QFileInfo(file).completeBaseName() +
                                                     QLatin1Char('.') + extension);
        const bool made = QFileInfo::exists(out);
        EXPECT_TRUE(made) << "LibreOffice did not open " << file.toStdString() << "\n"
                          << log.toStdString();
        converted.append(made ? out : QString());
    }
    return converted;
}

} // namespace OfficeSuite

} // namespace shelvix::test
