#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The lines of one settings file, kept exactly as they stand so that a write changes only the
// line it must and keeps every other line, comment and line ending.
//
// Sections and keys are matched without regard to case. When a section or a key occurs more than
// once, the first occurrence counts, for reading and for writing. Lines that are neither a
// section header, a comment nor "key=value" are kept and otherwise ignored.
class IniDocument
{
public:
    static IniDocument parse(const QString& text);
    QString serialize() const;

    std::optional<QString> value(const QString& section, const QString& key) const;
    // Every key of the first section of that name, keyed in lower case; the first of duplicate
    // keys counts.
    QHash<QString, QString> sectionValues(const QString& section) const;
    void setValue(const QString& section, const QString& key, const QString& value);

private:
    struct Line
    {
        QString text;       // without its line ending
        QString terminator; // "\r\n", "\n" or "" (the last line of a file without a final break)
    };

    static QString unquoted(QString value);
    static std::optional<QString> sectionName(const QString& line);
    static std::optional<std::pair<QString, QString>> keyValue(const QString& line);
    // Index of the first header of the section, or -1.
    int findSection(const QString& section) const;
    // One past the last line that belongs to the section starting at header.
    int sectionEnd(int header) const;
    int findKey(int header, const QString& key) const;
    QString newLineEnding() const;
    void insertLine(int at, const QString& text);

    std::vector<Line> m_lines;
};
