#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <utility>

namespace shelvix::platform {

// A settings file in the private-profile style: the object holds only the file's path, and
// every read and write goes to the file itself, so a value that another program writes between
// two reads is seen at the second.
//
// Reads give the default when the file, the section or the key is absent. Texts are read up to
// 2047 characters. A write creates the file, the section and the key as needed and keeps every
// other line; it replaces the file in one step (a new file beside it, then a rename), so the file
// is whole at every instant. A write that is refused raises "Unable to write to <path>".
//
// Files are read in the system's 8-bit code page (Latin-1); a file that starts with a UTF-8
// byte-order mark is read and written as UTF-8.
class IniFile
{
public:
    static constexpr int MaxValueLength = 2047;

    explicit IniFile(QString fileName);

    const QString& fileName() const { return m_fileName; }

    QString readString(const QString& section, const QString& key,
                       const QString& defaultValue) const;
    int readInteger(const QString& section, const QString& key, int defaultValue) const;
    // All keys of a section in one read, keyed in lower case (values up to 2047 characters).
    QHash<QString, QString> readSection(const QString& section) const;

    void writeString(const QString& section, const QString& key, const QString& value);
    // Several keys of a section in one replacement of the file: all of them or none.
    void writeStrings(const QString& section, const QList<std::pair<QString, QString>>& values);
    void writeInteger(const QString& section, const QString& key, int value);

private:
    QString m_fileName;
};

} // namespace shelvix::platform
