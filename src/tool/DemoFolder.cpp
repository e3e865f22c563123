/*
 * Builds a demo program folder in a fixed order: the folder and its Labels subfolder, then copies
 * of the program and the label sheet catalogue from binFolder, the demo label table, the generated
 * SQLite POS database with its alias file, a shelf file of label requests, and finally the
 * settings files that FolderSettings::read reads back. Each step throws AppError on its first
 * failure, and the files from earlier steps stay on the disk. With the values written here,
 * FolderSettings reads code kind 2 and description choice 0. Formats 01 to 03 are named and
 * DEFAULT_LABEL is 0, so it reads label format 1.
 */
#include "tool/DemoFolder.h"

#include "labels/shelf/ShelfFile.h"
#include "platform/errors/AppError.h"
#include "platform/ini/IniFile.h"
#include "report/builtin/DefaultTemplates.h"
#include "report/io/LabelSheetReader.h"
#include "tool/DemoLabelTable.h"
#include "tool/PosDatabaseMaker.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace shelvix {

namespace DemoFolder {

namespace {

// A file of the program's own folder (the program, its label sheet catalogue), copied as it is.
void copyProgramFile(const QString& binFolder, const QString& folder, const QString& name)
{
    const QString source = binFolder + QLatin1Char('/') + name;
    const QString target = folder + QLatin1Char('/') + name;
    if (!QFileInfo(source).isFile())
        throw platform::FileNotFoundError::fileNotFound(source);
    // When binFolder and folder are the same directory, the source is the target, and removing it
    // before the copy would delete the program itself, so the copy is skipped.
    if (QFileInfo(source).canonicalFilePath() == QFileInfo(target).canonicalFilePath())
        return;
    // QFile::copy does not overwrite an existing file, so an older copy is removed first.
    QFile::remove(target);
    if (!QFile::copy(source, target))
        throw platform::WriteError::unableToWrite(target);
}

} // namespace

// The alias file holds the database password, so only its owner may read it. The password is
// the demo's own setting.
void createPosDatabase(const QString& root, int items)
{
    // The final true is the same replace flag that make-posdb passes for --replace, so a rerun
    // writes the database afresh.
    PosDatabaseMaker::makeSqlite(root + QStringLiteral("/pos.sqlite"), items, QDate::currentDate(),
                                 true);
    const QString aliasFile = root + QStringLiteral("/Aliases.ini");
    platform::IniFile aliases(aliasFile);
    const QString alias = QStringLiteral("QuarvoApp");
    aliases.writeString(alias, QStringLiteral("DRIVER"), QStringLiteral("SQLITE"));
    aliases.writeString(alias, QStringLiteral("DATABASE"), QStringLiteral("pos.sqlite"));
    aliases.writeString(alias, QStringLiteral("USER NAME"), QStringLiteral("KZTDBA"));
    aliases.writeString(alias, QStringLiteral("PASSWORD"), QStringLiteral("quodvelin"));
    // A failure to narrow the alias file to owner read and write is an error, not ignored.
    if (!QFile::setPermissions(aliasFile, QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        throw platform::WriteError::unableToWrite(aliasFile);
}

void create(const QString& folder, const QString& binFolder)
{
    QDir dir;
    if (!dir.mkpath(folder))
        throw platform::WriteError::unableToWrite(folder);
    // Made absolute so that TEMPLATE_FILE_PATH below names the template folder whatever the
    // current directory is.
    const QString root = QDir(folder).absolutePath();
    const QString templateFolder = root + QStringLiteral("/Labels");
    if (!dir.mkpath(templateFolder))
        throw platform::WriteError::unableToWrite(templateFolder);

    copyProgramFile(binFolder, root, QStringLiteral("shelvix"));
    copyProgramFile(binFolder, root, QLatin1String(report::LabelSheetReader::FileName));
    DemoLabelTable::create(templateFolder + QStringLiteral("/Shelvix.DB"),
                           QLatin1String(StoreCode));
    createPosDatabase(root, DemoItems);

    // Label requests for the shelf-file import (shelvix-tool import DIR).
    QByteArray requests;
    // Five requests for generated items 1, 2, 3, 8 and 12, each with quantity n % 3 + 1 (item 8
    // gives 3, item 12 gives 1), written as Latin-1 lines ending in CRLF.
    for (int n : {1, 2, 3, 8, 12})
        requests += labels::ShelfFile::line(QLatin1String(StoreCode), QStringLiteral("1"),
                                            PosDatabaseMaker::barcode(n), n % 3 + 1)
                        .toLatin1() +
                    "\r\n";
    QFile shelf(templateFolder + QLatin1Char('/') + QLatin1String(labels::ShelfFile::FileName));
    // Truncate makes a rerun replace the previous requests instead of appending to them.
    if (!shelf.open(QIODevice::WriteOnly | QIODevice::Truncate) || shelf.write(requests) < 0)
        throw platform::WriteError::unableToWrite(shelf.fileName());
    shelf.close();

    platform::IniFile registerIni(root + QStringLiteral("/Register.ini"));
    registerIni.writeString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"),
                            QLatin1String(StoreCode));

    platform::IniFile general(root + QStringLiteral("/Handix.ini"));
    general.writeString(QStringLiteral("GENERAL"), QStringLiteral("TEMPLATE_FILE_PATH"),
                        templateFolder);
    general.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_DESC"), 0);
    general.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_SCANCODE"), 2);
    general.writeInteger(QStringLiteral("GENERAL"), QStringLiteral("DEFAULT_LABEL"), 0);

    platform::IniFile formats(root + QStringLiteral("/Shelvix.ini"));
    formats.writeString(QStringLiteral("LABEL_FORMAT"), QStringLiteral("01"),
                        QStringLiteral("Shelf Label 3 x 7"));
    formats.writeString(QStringLiteral("LABEL_FORMAT"), QStringLiteral("02"),
                        QStringLiteral("Promotion Label"));
    formats.writeString(QStringLiteral("LABEL_FORMAT"), QStringLiteral("03"),
                        QStringLiteral("Small Peg Label"));

    report::DefaultTemplates::write(root + QStringLiteral("/Reports/Misc"));
}

} // namespace DemoFolder

} // namespace shelvix
