/*
 * Reads and writes settings by parsing the whole file afresh on every call, so nothing but the
 * path is kept between calls. Reads go through IniDocument and cut each text to MaxValueLength.
 * Writes parse the file, change the keys in memory, serialize the document, and replace the file
 * through QSaveFile.
 */
#include "platform/ini/IniFile.h"

#include "platform/errors/AppError.h"
#include "platform/ini/IniDocument.h"
#include "platform/ini/IniInteger.h"
#include "platform/ini/WritableCheck.h"

#include <QFile>
#include <QSaveFile>
#include <unistd.h>

namespace shelvix::platform {

namespace {

// The file's bytes; a file that cannot be read reads as empty.
QByteArray readFileBytes(const QString& fileName)
{
    QFile file(fileName);
    // An absent or unreadable file gives empty bytes, which parse as a document with no sections,
    // so every read returns its default.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const auto value = IniDocument::parse(readFileBytes(m_fileName)).value(section, key);
    if (!value)
        return defaultValue;
    // A longer value is cut, not refused: a value of 3000 characters reads back as its first 2047.
    return value->left(MaxValueLength);
}

QHash<QString, QString> IniFile::readSection(const QString& section) const
{
    QHash<QString, QString> values =
        IniDocument::parse(readFileBytes(m_fileName)).sectionValues(section);
    for (QString& value : values)
        value.truncate(MaxValueLength);
    return values;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    // An absent key comes back as an empty string, which parseIniInteger rejects, so an absent key
    // and a non-number both give the default.
    return parseIniInteger(readString(section, key, QString())).value_or(defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    writeStrings(section, {{key, value}});
}

void IniFile::writeStrings(const QString& section, const QList<std::pair<QString, QString>>& values)
{
    // The check comes before the file is read, so a refused write leaves the file as it was and
    // raises the same error as a failed save.
    if (isMarkedReadOnly(m_fileName))
        throw WriteError::unableToWrite(m_fileName);

    IniDocument doc = IniDocument::parse(readFileBytes(m_fileName));
    for (const auto& [key, value] : values) {
        // A line break inside a value would turn the rest of it into lines of their own.
        QString oneLine = value;
        oneLine.replace(QLatin1Char('\r'), QLatin1Char(' '))
            .replace(QLatin1Char('\n'), QLatin1Char(' '));
        doc.setValue(section, key, oneLine);
    }

    const QByteArray bytes = doc.serialize();

    QSaveFile file(m_fileName);
    // Each step must succeed in turn. fsync forces the new bytes to the disk before commit renames
    // them over the old file; without commit the temporary file is discarded.
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && ::fsync(file.handle()) == 0 && file.commit();
    if (!written)
        throw WriteError::unableToWrite(m_fileName);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}

} // namespace shelvix::platform
