#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace shelvix::platform {

// The lines of one settings file, kept exactly as they stand, byte for byte, so that a write
// changes only the line it must and keeps every other line, comment and line ending, whatever
// bytes they hold. The file is read in Latin-1, or in UTF-8 when it starts with a byte-order mark
// (a byte that is not UTF-8 reads as U+FFFD but stays as it was in the file).
//
// Sections and keys are matched without regard to case. When a section or a key occurs more than
// once, the first occurrence counts, for reading and for writing. Lines that are neither a
// section header, a comment nor "key=value" are kept and otherwise ignored.
class IniDocument
{
public:
    static IniDocument parse(const QByteArray& fileBytes);
    QByteArray serialize() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Every key of the first section of that name, keyed in lower case; the first of duplicate
    // keys counts.
    QHash<QString, QString> sectionValues(const QString& section) const;
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Line
    {
        QString text;          // without its line ending
        QByteArray raw;        // the line's bytes, as in the file or as the new text encodes
        QByteArray terminator; // "\r\n", "\n" or "" (the last line of a file without a break)
    };

    static QString unquoted(QString value);
    static std::optional<QString> sectionName(const QString& line);
    static std::optional<std::pair<QString, QString>> keyValue(const QString& line);
    // Index of the first header of the section, or -1.
    int findSection(const QString& section) const;
    // One past the last line that belongs to the section starting at header.
    int sectionEnd(int header) const;
    int findKey(int header, const QString& key) const;
    QByteArray newLineEnding() const;
    void insertLine(int at, const QString& text);
    QString decoded(const QByteArray& bytes) const;
    QByteArray encoded(const QString& text) const;

    bool m_utf8 = false;
    QByteArray m_byteOrderMark;
    std::vector<Line> m_lines;
};

} // namespace shelvix::platform
