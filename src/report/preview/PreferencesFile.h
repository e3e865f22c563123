#pragma once

#include "platform/ini/IniFile.h"

#include <QString>

namespace shelvix::report {

// One window's preferences: a section of a settings file in the user's configuration folder.
// Reads give the default for a key that is missing, not a number, or out of its range; writes
// make the folder first. The preview and the designer keep theirs this way.
class PreferencesFile
{
public:
    // NAME in the program's folder of the user's configuration (~/.config/Shelvix/NAME).
    static QString inConfigFolder(const QString& name);

    PreferencesFile(const QString& fileName, QString section);

    QString text(const QString& key) const;
    int integer(const QString& key, int defaultValue, int min, int max) const;
    bool flag(const QString& key, bool defaultValue) const;

    void write(const QString& key, const QString& value);
    void write(const QString& key, int value);

private:
    QString m_fileName;
    QString m_section;
    platform::IniFile m_ini;
};

} // namespace shelvix::report
