/*
 * Maps the template's enumeration values to their words and back, and turns values into the text
 * the format stores. Each word table is indexed by the enumeration's numeric value. Writing is an
 * array look-up; reading is a linear search that returns the found index as the value. quote and
 * split are the inverse pair for text values.
 */
#include "report/io/TemplateFormat.h"

#include <QColor>
#include <QLocale>
#include <iterator>

namespace shelvix::report {

namespace TemplateFormat {

namespace {

// Each table is indexed by its enumeration: one word for each value, in the enumeration's order.
template <typename Enum> constexpr std::size_t countUpTo(Enum last)
{
    // Relies on the values being numbered from 0. The static_asserts below then stop the build
    // when an enumeration and its table differ in size.
    return static_cast<std::size_t>(last) + 1;
}

const char* const BandWords[] = {"header", "column-header", "detail", "column-footer", "footer"};
static_assert(std::size(BandWords) == countUpTo(BandKind::Footer));
const char* const AlignmentWords[] = {"left", "center", "right"};
static_assert(std::size(AlignmentWords) == countUpTo(TextAlignment::Right));
const char* const ShapeWords[] = {"rectangle", "rounded-rectangle", "ellipse"};
static_assert(std::size(ShapeWords) == countUpTo(ShapeKind::Ellipse));
const char* const CheckStyleWords[] = {"cross", "tick"};
static_assert(std::size(CheckStyleWords) == countUpTo(CheckStyle::Tick));
const char* const PictureFitWords[] = {"stretch", "keep-aspect", "centre"};
static_assert(std::size(PictureFitWords) == countUpTo(PictureFit::Centre));

// "box" was the shape of version 1: the reader maps it in every version, the writer writes the
// shape's own word.
const char* const Version1BoxWord = "box";

// Compares exactly, with case, and returns nothing for a word that is not in the table.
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
    return QString::fromLatin1(ElementKinds::of(kind).word);
}

std::optional<ElementKind> elementFromWord(const QString& word, int version)
{
    // Checked first and in every version, so "box" reads as a shape in a version 1 file and in a
    // later one alike.
    if (word == QLatin1String(Version1BoxWord))
        return ElementKind::Shape;
    for (const ElementKindInfo& info : ElementKinds::all())
        if (word == QLatin1String(info.word))
            return version >= info.templateVersion ? std::optional(info.kind) : std::nullopt;
    return std::nullopt;
}

QString alignmentWord(TextAlignment alignment)
{
    return QString::fromLatin1(AlignmentWords[static_cast<int>(alignment)]);
}

std::optional<TextAlignment> alignmentFromWord(const QString& word)
{
    return lookUp<TextAlignment>(AlignmentWords, word);
}

QString shapeWord(ShapeKind shape)
{
    return QString::fromLatin1(ShapeWords[static_cast<int>(shape)]);
}

std::optional<ShapeKind> shapeFromWord(const QString& word)
{
    return lookUp<ShapeKind>(ShapeWords, word);
}

QString checkStyleWord(CheckStyle style)
{
    return QString::fromLatin1(CheckStyleWords[static_cast<int>(style)]);
}

std::optional<CheckStyle> checkStyleFromWord(const QString& word)
{
    return lookUp<CheckStyle>(CheckStyleWords, word);
}

QString pictureFitWord(PictureFit fit)
{
    return QString::fromLatin1(PictureFitWords[static_cast<int>(fit)]);
}

std::optional<PictureFit> pictureFitFromWord(const QString& word)
{
    return lookUp<PictureFit>(PictureFitWords, word);
}

QString onOffWord(bool on)
{
    return on ? QStringLiteral("on") : QStringLiteral("off");
}

QString colourWord(const ColorRef& colour)
{
    // window-text is a colour taken from the system, not a fixed RGB. Only fully opaque black and
    // white get a word; every other value is written as #rrggbb without its alpha.
    if (colour.kind == ColorRef::Kind::WindowText)
        return QStringLiteral("window-text");
    if (colour.rgb == 0xff000000)
        return QStringLiteral("black");
    if (colour.rgb == 0xffffffff)
        return QStringLiteral("white");
    return QColor::fromRgb(colour.rgb).name(QColor::HexRgb);
}

QString number(double value)
{
    // FloatingPointShortest gives the fewest digits that read back as the same double: 0.1 is
    // written as "0.1", not as 0.10000000000000001.
    return QString::number(value, 'g', QLocale::FloatingPointShortest);
}

QString quote(const QString& text)
{
    // Line breaks become the two characters \n and \r, and a quote or backslash gets a backslash
    // before it, so a"b becomes "a\"b". split reverses this for version 2 and later.
    QString quoted = QStringLiteral("\"");
    for (QChar c : text) {
        if (c == QLatin1Char('\n')) {
            quoted += QLatin1String("\\n");
            continue;
        }
        if (c == QLatin1Char('\r')) {
            quoted += QLatin1String("\\r");
            continue;
        }
        if (c == QLatin1Char('"') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    return quoted + QLatin1Char('"');
}

QStringList split(const QString& line, QString& problem, int version)
{
    QStringList words;
    int i = 0;
    const int n = line.size();
    // Blanks separate words. A quoted word may hold blanks, while an unquoted word runs to the
    // next blank with any quotes in it, so ab"c is one word.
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
                // A backslash at the end of the line has nothing to escape and is kept as itself;
                // the quote is then reported as not closed.
                if (c == QLatin1Char('\\') && i < n) {
                    const QChar escaped = line[i++];
                    // Only from version 2 on do n and r after a backslash mean line breaks. In
                    // version 1, \n reads as n.
                    if (version >= 2 && escaped == QLatin1Char('n'))
                        word += QLatin1Char('\n');
                    else if (version >= 2 && escaped == QLatin1Char('r'))
                        word += QLatin1Char('\r');
                    else
                        word += escaped;
                } else
                    word += c;
            }
            // Returns no words and sets problem, so the caller must check problem before it uses
            // the list.
            if (!closed) {
                problem = QStringLiteral("a quoted text is not closed");
                return {};
            }
        } else {
            while (i < n && !line[i].isSpace())
                word += line[i++];
        }
        // An empty pair of quotes gives an empty word, and that word is kept.
        words.append(word);
    }
    return words;
}

} // namespace TemplateFormat

} // namespace shelvix::report
