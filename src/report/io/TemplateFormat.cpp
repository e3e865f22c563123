#include "report/io/TemplateFormat.h"

namespace shelvix::report {

namespace TemplateFormat {

namespace {

const char* const BandWords[] = {"header", "column-header", "detail", "column-footer", "footer"};
const char* const ElementWords[] = {"caption", "field-text", "barcode", "line", "box"};
const char* const AlignmentWords[] = {"left", "center", "right"};

template <typename Enum, size_t N>
std::optional<Enum> lookUp(const char* const (&words)[N], const QString& word)
{
    for (size_t i = 0; i < N; ++i)
        if (word == QLatin1String(words[i]))
            return static_cast<Enum>(i);
    return std::nullopt;
}

} // namespace

QString bandWord(BandKind kind)
{
    return QString::fromLatin1(BandWords[static_cast<int>(kind)]);
}

std::optional<BandKind> bandFromWord(const QString& word)
{
    return lookUp<BandKind>(BandWords, word);
}

QString elementWord(ElementKind kind)
{
    return QString::fromLatin1(ElementWords[static_cast<int>(kind)]);
}

std::optional<ElementKind> elementFromWord(const QString& word)
{
    return lookUp<ElementKind>(ElementWords, word);
}

QString alignmentWord(TextAlignment alignment)
{
    return QString::fromLatin1(AlignmentWords[static_cast<int>(alignment)]);
}

std::optional<TextAlignment> alignmentFromWord(const QString& word)
{
    return lookUp<TextAlignment>(AlignmentWords, word);
}

QString quote(const QString& text)
{
    QString quoted = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QStringList split(const QString& line, QString& problem)
{
    QStringList words;
    int i = 0;
    const int n = line.size();
    while (i < n) {
        if (line[i].isSpace()) {
            ++i;
            continue;
        }
        QString word;
        if (line[i] == QLatin1Char('"')) {
            ++i;
            bool closed = false;
            while (i < n) {
                const QChar c = line[i++];
                if (c == QLatin1Char('"')) {
                    closed = true;
                    break;
                }
                if (c == QLatin1Char('\\') && i < n)
                    word += line[i++];
                else
                    word += c;
            }
            if (!closed) {
                problem = QStringLiteral("a quoted text is not closed");
                return {};
            }
        } else {
            while (i < n && !line[i].isSpace())
                word += line[i++];
        }
        words.append(word);
    }
    return words;
}

} // namespace TemplateFormat

} // namespace shelvix::report
