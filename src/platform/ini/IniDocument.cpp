/*
 * Keeps an INI file as its lines, each holding the decoded text, the exact bytes and its own line
 * ending, so serialize() writes untouched lines back byte for byte. Reads find a section header,
 * bound the section by the next header and scan its key lines, matching names without regard to
 * case. setValue edits or inserts lines in place through the same lookups. The encoding is fixed
 * at parse time: UTF-8 when a byte order mark starts the file, else Latin-1. It is used both to
 * decode the file and to encode changed lines.
 */
#include "platform/ini/IniDocument.h"

namespace shelvix::platform {

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

IniDocument IniDocument::parse(const QByteArray& fileBytes)
{
    static const QByteArray Utf8Bom("\xEF\xBB\xBF");
    IniDocument doc;
    qsizetype start = 0;
    // The mark is kept so that serialize() writes it back.
    if (fileBytes.startsWith(Utf8Bom)) {
        doc.m_utf8 = true;
        doc.m_byteOrderMark = Utf8Bom;
        start = Utf8Bom.size();
    }
    // Split on the bytes: a line feed is the same byte in Latin-1 and UTF-8 and inside no
    // other character of either.
    while (start < fileBytes.size()) {
        const qsizetype lf = fileBytes.indexOf('\n', start);
        // A last line with no line feed gets an empty terminator, so a file without a final line
        // break serializes unchanged. A file ending in "\n" gets no extra empty line, because the
        // loop stops once start reaches the end.
        if (lf < 0) {
            const QByteArray raw = fileBytes.mid(start);
            doc.m_lines.push_back({doc.decoded(raw), raw, QByteArray()});
            break;
        }
        // A carriage return just before the line feed is moved out of raw into the terminator, so
        // the text never ends in "\r".
        const bool crlf = lf > start && fileBytes.at(lf - 1) == '\r';
        const qsizetype end = crlf ? lf - 1 : lf;
        const QByteArray raw = fileBytes.mid(start, end - start);
        doc.m_lines.push_back({doc.decoded(raw), raw, crlf ? "\r\n" : "\n"});
        start = lf + 1;
    }
    return doc;
}

QByteArray IniDocument::serialize() const
{
    QByteArray out = m_byteOrderMark;
    for (const Line& line : m_lines)
        out += line.raw + line.terminator;
    return out;
}

QString IniDocument::decoded(const QByteArray& bytes) const
{
    return m_utf8 ? QString::fromUtf8(bytes) : QString::fromLatin1(bytes);
}

QByteArray IniDocument::encoded(const QString& text) const
{
    return m_utf8 ? text.toUtf8() : text.toLatin1();
}

std::optional<QString> IniDocument::sectionName(const QString& line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    // A header with no "]" takes the rest of the line as its name, and text after "]" is ignored.
    // For example, "[ Db ] x" names "Db".
    qsizetype close = trimmed.indexOf(QLatin1Char(']'));
    if (close < 0)
        close = trimmed.size();
    return trimmed.mid(1, close - 1).trimmed();
}

std::optional<std::pair<QString, QString>> IniDocument::keyValue(const QString& line)
{
    const QString trimmed = line.trimmed();
    // Lines starting with ';' are comments and lines starting with '[' are headers; neither holds
    // a key.
    if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char(';')) ||
        trimmed.startsWith(QLatin1Char('[')))
        return std::nullopt;
    const qsizetype eq = trimmed.indexOf(QLatin1Char('='));
    // A line with no '=', or one starting with '=', holds no key. An empty value, as in "KEY=", is
    // allowed.
    if (eq <= 0)
        return std::nullopt;
    const QString key = trimmed.left(eq).trimmed();
    if (key.isEmpty())
        return std::nullopt;
    // The split is at the first '=', so " Password = a=b " gives the key "Password" and the value
    // "a=b".
    return std::make_pair(key, trimmed.mid(eq + 1).trimmed());
}

int IniDocument::findSection(const QString& section) const
{
    // If a section appears twice, only the first header is ever found.
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const auto name = sectionName(m_lines[i].text);
        if (name && sameName(*name, section))
            return int(i);
    }
    return -1;
}

int IniDocument::sectionEnd(int header) const
{
    int i = header + 1;
    // Returns the index of the next header, or the line count when the section runs to the end of
    // the file.
    while (i < int(m_lines.size()) && !sectionName(m_lines[std::size_t(i)].text))
        ++i;
    return i;
}

int IniDocument::findKey(int header, const QString& key) const
{
    const int end = sectionEnd(header);
    // The first matching key in the section wins; later duplicates are never read or changed.
    for (int i = header + 1; i < end; ++i) {
        const auto kv = keyValue(m_lines[std::size_t(i)].text);
        if (kv && sameName(kv->first, key))
            return i;
    }
    return -1;
}

std::optional<QString> IniDocument::value(const QString& section, const QString& key) const
{
    const int header = findSection(section);
    if (header < 0)
        return std::nullopt;
    const int line = findKey(header, key);
    if (line < 0)
        return std::nullopt;
    // The dereference holds because findKey returns only lines that keyValue accepted.
    return unquoted(keyValue(m_lines[std::size_t(line)].text)->second);
}

QHash<QString, QString> IniDocument::sectionValues(const QString& section) const
{
    QHash<QString, QString> values;
    const int header = findSection(section);
    if (header < 0)
        return values;
    const int end = sectionEnd(header);
    for (int i = header + 1; i < end; ++i) {
        const auto kv = keyValue(m_lines[std::size_t(i)].text);
        // Keys are lower-cased and the first occurrence is kept, matching what value() returns for
        // a duplicated key.
        if (kv && !values.contains(kv->first.toLower()))
            values.insert(kv->first.toLower(), unquoted(kv->second));
    }
    return values;
}

QString IniDocument::unquoted(QString value)
{
    // A value written in matching quotes is read without them.
    if (value.size() >= 2 &&
        (value.front() == QLatin1Char('"') || value.front() == QLatin1Char('\'')) &&
        value.back() == value.front())
        value = value.mid(1, value.size() - 2);
    return value;
}

QByteArray IniDocument::newLineEnding() const
{
    // New lines take the ending of the first terminated line. A file with none, being empty or a
    // single unterminated line, gets CRLF.
    for (const Line& line : m_lines)
        if (!line.terminator.isEmpty())
            return line.terminator;
    return "\r\n";
}

void IniDocument::insertLine(int at, const QString& text)
{
    const QByteArray ending = newLineEnding();
    // The line before the new one must end in a line break, even when it was the file's last.
    if (at > 0 && m_lines[std::size_t(at - 1)].terminator.isEmpty())
        m_lines[std::size_t(at - 1)].terminator = ending;
    // The new line is encoded with the file's encoding so that serialize() writes it like the rest
    // of the file.
    m_lines.insert(m_lines.begin() + at, Line{text, encoded(text), ending});
}

void IniDocument::setValue(const QString& section, const QString& key, const QString& value)
{
    int header = findSection(section);
    if (header < 0) {
        // A missing section is appended at the end of the file, and its header is then the last
        // line.
        insertLine(int(m_lines.size()), QLatin1Char('[') + section + QLatin1Char(']'));
        header = int(m_lines.size()) - 1;
    }
    const int line = findKey(header, key);
    if (line >= 0) {
        // Keep the key as it is spelled in the file; replace only the value.
        Line& existing = m_lines[std::size_t(line)];
        const QString spelled = keyValue(existing.text)->first;
        // The whole line is rebuilt, so "Key = old" becomes "Key=new". The value is written as
        // given, without adding quotes.
        existing.text = spelled + QLatin1Char('=') + value;
        existing.raw = encoded(existing.text);
        return;
    }
    // A new key goes after the section's last non-blank line, before any blank lines that
    // separate it from the next section.
    int at = sectionEnd(header);
    // Example: with the lines [A], x=1, a blank line, [B], sectionEnd is 3. at steps back to 2, so
    // the key lands before the blank line. An empty section keeps at at header + 1.
    while (at > header + 1 && m_lines[std::size_t(at - 1)].text.trimmed().isEmpty())
        --at;
    insertLine(at, key + QLatin1Char('=') + value);
}

} // namespace shelvix::platform
