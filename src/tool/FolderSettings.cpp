/*
 * Reads a program folder's start-up choices from Register.ini, Handix.ini and Shelvix.ini; the
 * folder must already end in '/'. Each stored position is range-checked by position, which turns
 * any value outside 0 to count - 1 into -1.
 */
#include "tool/FolderSettings.h"

#include "platform/ini/IniFile.h"

#include <QDir>
#include <QList>

namespace shelvix {

namespace {

const QString General = QStringLiteral("GENERAL");

int position(int stored, int count)
{
    return stored >= 0 && stored < count ? stored : -1;
}

} // namespace

FolderSettings FolderSettings::read(const QString& folder)
{
    FolderSettings settings;
    const platform::IniFile registerIni(folder + QStringLiteral("Register.ini"));
    settings.store =
        registerIni.readString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"), QString());
    const platform::IniFile generalIni(folder + QStringLiteral("Handix.ini"));
    settings.labelTablePath =
        generalIni.readString(General, QStringLiteral("TEMPLATE_FILE_PATH"), QString()) +
        QStringLiteral("/Shelvix.DB");
    settings.descriptionChoice =
        position(generalIni.readInteger(General, QStringLiteral("DEFAULT_DESC"), 0), 3);
    settings.codeKind =
        position(generalIni.readInteger(General, QStringLiteral("DEFAULT_SCANCODE"), 0), 4);
    // The label-format box lists the numbers of the formats that have a name; the format used
    // is the number at the chosen position.
    const platform::IniFile formatIni(folder + QStringLiteral("Shelvix.ini"));
    QList<int> named;
    // Only format numbers 1 to 5 are looked at. For example, with names under 02 and 05 and
    // DEFAULT_LABEL=1, named is {2, 5} and the label format is 5; with DEFAULT_LABEL=2 the
    // position is out of range and the format is 0.
    for (int n = 1; n <= 5; ++n) {
        const QString key = QString::number(n).rightJustified(2, QLatin1Char('0'));
        if (!formatIni.readString(QStringLiteral("LABEL_FORMAT"), key, QString()).isEmpty())
            named.append(n);
    }
    // With no named format the label format stays 0.
    if (!named.isEmpty()) {
        const int chosen = position(
            generalIni.readInteger(General, QStringLiteral("DEFAULT_LABEL"), 0), int(named.size()));
        settings.labelFormat = chosen < 0 ? 0 : named.at(chosen);
    }
    return settings;
}

QString FolderSettings::folderOf(const QString& argument)
{
    // Native separators become '/' and one '/' is added when missing, so file names can be
    // appended directly; an argument already ending in '/' keeps its single slash.
    QString folder = QDir::fromNativeSeparators(argument);
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

} // namespace shelvix
