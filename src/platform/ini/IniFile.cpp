#include "IniFile.h"

#include "AppError.h"
#include "IniDocument.h"
#include "IniInteger.h"
#include "WritableCheck.h"

#include <QFile>
#include <QSaveFile>

#include <unistd.h>

namespace {

const QByteArray Utf8Bom("\xEF\xBB\xBF");

struct FileText
{
    QString text;
    bool utf8 = false;
};

FileText readFileText(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    if (bytes.startsWith(Utf8Bom))
        return {QString::fromUtf8(bytes.mid(Utf8Bom.size())), true};
    return {QString::fromLatin1(bytes), false};
}

} // namespace

IniFile::IniFile(QString fileName) : m_fileName(std::move(fileName)) {}

QString IniFile::readString(const QString& section, const QString& key,
                            const QString& defaultValue) const
{
    const auto value = IniDocument::parse(readFileText(m_fileName).text).value(section, key);
    if (!value)
        return defaultValue;
    return value->left(MaxValueLength);
}

QHash<QString, QString> IniFile::readSection(const QString& section) const
{
    QHash<QString, QString> values =
        IniDocument::parse(readFileText(m_fileName).text).sectionValues(section);
    for (QString& value : values)
        value.truncate(MaxValueLength);
    return values;
}

int IniFile::readInteger(const QString& section, const QString& key, int defaultValue) const
{
    return parseIniInteger(readString(section, key, QString())).value_or(defaultValue);
}

void IniFile::writeString(const QString& section, const QString& key, const QString& value)
{
    if (isMarkedReadOnly(m_fileName))
        throw WriteError::unableToWrite(m_fileName);

    const FileText current = readFileText(m_fileName);
    IniDocument doc = IniDocument::parse(current.text);
    // A line break inside a value would turn the rest of it into lines of their own.
    QString oneLine = value;
    oneLine.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    doc.setValue(section, key, oneLine);

    const QString text = doc.serialize();
    const QByteArray bytes = current.utf8 ? Utf8Bom + text.toUtf8() : text.toLatin1();

    QSaveFile file(m_fileName);
    const bool written = file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() &&
                         file.flush() && ::fsync(file.handle()) == 0 && file.commit();
    if (!written)
        throw WriteError::unableToWrite(m_fileName);
}

void IniFile::writeInteger(const QString& section, const QString& key, int value)
{
    writeString(section, key, QString::number(value));
}
