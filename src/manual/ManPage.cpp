/*
 * Renders a ManPage two ways. helpText lays out a plain-text usage summary filled to 79 columns,
 * and roff writes the same name, synopsis and sections as a man page. Both walk the synopsis
 * lines, then the sections with their paragraphs and term entries. helpText skips sections not
 * marked inHelp and prefers each entry's brief text. roff keeps every section and the full text,
 * escaping it through roffText.
 */
#include "manual/ManPage.h"

#include <QRegularExpression>
#include <algorithm>

namespace shelvix::manual {

namespace {

constexpr int HelpWidth = 79;

// Appends text to out filled to HelpWidth: the first line starts with lead, the others with
// indent spaces.
void appendFilled(QString& out, const QString& text, int indent, const QString& lead)
{
    QString line = lead;
    qsizetype start = lead.size();
    for (const QString& word : text.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        // A word starts a new line only if the line already holds a word, so a word longer than
        // the width sits alone and overflows.
        if (line.size() > start && line.size() + 1 + word.size() > HelpWidth) {
            out += line + QLatin1Char('\n');
            line = QString(indent, QLatin1Char(' '));
            start = indent;
        }
        if (line.size() > start)
            line += QLatin1Char(' ');
        line += word;
    }
    out += line + QLatin1Char('\n');
}

// Text as roff reads it literally: backslashes, hyphens (the minus sign of options) and
// a control character at the start of a line.
QString roffText(const QString& text)
{
    QString out = text;
    // Backslashes are escaped first; if this came after the hyphens, the backslash of each \-
    // would be turned into \e.
    out.replace(QLatin1Char('\\'), QStringLiteral("\\e"));
    out.replace(QLatin1Char('-'), QStringLiteral("\\-"));
    if (out.startsWith(QLatin1Char('.')) || out.startsWith(QLatin1Char('\'')))
        out.prepend(QStringLiteral("\\&"));
    return out;
}

// A command line or an argument list: argument names (DIR, FILE, N) in italics, options in bold.
QString roffArguments(const QString& text)
{
    static const QRegularExpression token(
        QStringLiteral("(?<=^|[\\s\\[(|=])(--?[a-z][a-z-]*|[A-Z][A-Z0-9_]+|N)(?=$|[\\s\\])|=,])"));
    QString out;
    qsizetype done = 0;
    for (const QRegularExpressionMatch& match : token.globalMatch(text)) {
        const QString word = match.captured();
        // Text between matches is escaped plainly; each match is escaped too, then wrapped in a
        // font change back to roman.
        out += roffText(text.mid(done, match.capturedStart() - done));
        out +=
            (word.startsWith(QLatin1Char('-')) ? QStringLiteral("\\fB") : QStringLiteral("\\fI")) +
            roffText(word) + QStringLiteral("\\fR");
        done = match.capturedEnd();
    }
    return out + roffText(text.mid(done));
}

} // namespace

QString ManPage::helpText() const
{
    // Terms this short share their line with the text.
    constexpr int ShortTerm = 12;
    QString out;
    for (qsizetype i = 0; i < synopsis.size(); ++i) {
        // "usage: " and the continuation's seven spaces are the same width, so every name lines
        // up.
        out += (i == 0 ? QStringLiteral("usage: ") : QStringLiteral("       ")) + name;
        if (!synopsis[i].isEmpty())
            out += QLatin1Char(' ') + synopsis[i];
        out += QLatin1Char('\n');
    }
    for (const Section& section : sections) {
        if (!section.inHelp)
            continue;
        out += QLatin1Char('\n') + section.title.toLower() + QStringLiteral(":\n");
        for (qsizetype i = 0; i < section.paragraphs.size(); ++i) {
            if (i > 0)
                out += QLatin1Char('\n');
            appendFilled(out, section.paragraphs[i], 2, QStringLiteral("  "));
        }
        // Every term of a section must fit for the one-line layout; a single long term puts each
        // term on its own line, with its text indented 6.
        const bool shortTerms =
            std::all_of(section.entries.begin(), section.entries.end(),
                        [](const Entry& entry) { return entry.term.size() <= ShortTerm; });
        for (const Entry& entry : section.entries) {
            const QString& text = entry.brief.isEmpty() ? entry.text : entry.brief;
            if (shortTerms) {
                // A term padded to 13 after two spaces puts the text at column 15, the indent its
                // later lines take.
                appendFilled(out, text, ShortTerm + 3,
                             QStringLiteral("  ") + entry.term.leftJustified(ShortTerm + 1));
            } else {
                out += QStringLiteral("  ") + entry.term + QLatin1Char('\n');
                appendFilled(out, text, 6, QStringLiteral("      "));
            }
        }
    }
    out += QStringLiteral("\nThe manual page %1(1) tells more.\n").arg(name);
    return out;
}

QString ManPage::roff(const QString& version) const
{
    QString out;
    out += QStringLiteral(".TH %1 1 \"\" \"Shelvix %2\" \"User Commands\"\n")
               .arg(roffText(name.toUpper()), roffText(version));
    // File names and options are not to be broken at hyphenation points.
    out += QStringLiteral(".nh\n");
    out += QStringLiteral(".SH NAME\n%1 \\- %2\n").arg(roffText(name), roffText(summary));
    out += QStringLiteral(".SH SYNOPSIS\n");
    for (qsizetype i = 0; i < synopsis.size(); ++i) {
        if (i > 0)
            out += QStringLiteral(".br\n");
        // Each synopsis line is the bold name, with its arguments on the next line, and .br breaks
        // between lines.
        out += QStringLiteral(".B %1\n%2\n").arg(roffText(name), roffArguments(synopsis[i]));
    }
    for (const Section& section : sections) {
        out += QStringLiteral(".SH %1\n").arg(roffText(section.title.toUpper()));
        for (const QString& paragraph : section.paragraphs)
            out += QStringLiteral(".PP\n") + roffText(paragraph) + QLatin1Char('\n');
        for (const Entry& entry : section.entries)
            out += QStringLiteral(".TP\n") + roffArguments(entry.term) + QLatin1Char('\n') +
                   roffText(entry.text) + QLatin1Char('\n');
    }
    return out;
}

} // namespace shelvix::manual
