/*
 * Reads and writes keys of one section of an INI file through platform::IniFile. Values that are
 * missing or outside the caller's range come back as the caller's default, and the file's folder
 * is created before each write.
 */
#include "report/preview/PreferencesFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace shelvix::report {

QString PreferencesFile::inConfigFolder(const QString& name)
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
    return QDir(folder).filePath(name);
}

PreferencesFile::PreferencesFile(const QString& fileName, QString section)
    : m_fileName(fileName), m_section(std::move(section)), m_ini(fileName)
{
}

QString PreferencesFile::text(const QString& key) const
{
    return m_ini.readString(m_section, key, QString());
}

int PreferencesFile::integer(const QString& key, int defaultValue, int min, int max) const
{
    const int value = m_ini.readInteger(m_section, key, defaultValue);
    // A value outside [min, max] gives the default. With min 10 and max 1000, a stored 5000 reads
    // as defaultValue.
    return value >= min && value <= max ? value : defaultValue;
}

bool PreferencesFile::flag(const QString& key, bool defaultValue) const
{
    // Any stored nonzero integer reads as true. A missing key reads as the default's 1 or 0.
    return m_ini.readInteger(m_section, key, defaultValue ? 1 : 0) != 0;
}

void PreferencesFile::write(const QString& key, const QString& value)
{
    // Creates the folder holding the file first, so the first save in a fresh configuration folder
    // can succeed.
    QDir().mkpath(QFileInfo(m_fileName).absolutePath());
    m_ini.writeString(m_section, key, value);
}

void PreferencesFile::write(const QString& key, int value)
{
    // Stored as decimal text, which integer() reads back through readInteger.
    write(key, QString::number(value));
}

} // namespace shelvix::report
