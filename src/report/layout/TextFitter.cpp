/*
 * Fits text into a box. Word widths are measured once per font at a fixed reference size and
 * resolution, and scaled to any other size. measureWords splits the text into paragraphs and
 * words, and setAt breaks them greedily into lines at one size and says whether they fit.
 * fitUncached bisects the shrink-to-fit sizes. fit adds a cache of whole results keyed by the
 * prepared request plus the text, so only requests that went through prepare are cached.
 */
#include "report/layout/TextFitter.h"

#include "report/layout/TextStyle.h"

#include <cmath>
#include <limits>

namespace shelvix::report {

namespace {

constexpr double ReferenceDpi = 1200;
// Room kept free on a line, so a device whose font measures a hair wider still fits the text.
constexpr double WidthReserve = 0.97;
constexpr int MaxCandidates = 64;
// Widths are measured once at this size and scaled to every other.
constexpr double ReferenceSize = 100;
constexpr int MaxCachedWords = 65536;
constexpr int MaxRecentTexts = 4096;

// The point size is left out of the key because widths are measured at the reference size and
// scaled.
QString key(const FontSettings& font)
{
    return font.family + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-') +
           QLatin1Char(font.underline ? 'u' : '-');
}

} // namespace

// Returns the font's size first, then sizes falling by equal steps to the smallest, which is the
// minimum font size kept between 1 and the font's size. For 12 point with a minimum of 6, the step
// is max(0.5, 6 / 64) = 0.5, giving 12, 11.5, ..., 6.5, 6.
QList<double> TextFitter::candidateSizes(double pointSize, double minFontSize)
{
    QList<double> sizes{pointSize};
    const double smallest = qMin(pointSize, qMax(1.0, minFontSize));
    const double step = qMax(0.5, (pointSize - smallest) / MaxCandidates);
    // The 0.01 margin stops rounding drift from adding a size a hair above the smallest, which is
    // appended once after the loop.
    for (double size = pointSize - step; size > smallest + 0.01; size -= step)
        sizes.append(std::round(size * 100) / 100);
    if (smallest < pointSize)
        sizes.append(smallest);
    return sizes;
}

TextFitter::Measure& TextFitter::measure(const FontSettings& font)
{
    const QString k = key(font);
    auto found = m_measures.find(k);
    if (found != m_measures.end())
        return found->second;
    if (m_reference.isNull()) {
        m_reference = QImage(1, 1, QImage::Format_Mono);
        const int dotsPerMetre = qRound(ReferenceDpi / 0.0254);
        m_reference.setDotsPerMeterX(dotsPerMetre);
        m_reference.setDotsPerMeterY(dotsPerMetre);
    }
    FontSettings sized = font;
    sized.pointSize = ReferenceSize;
    QFontMetricsF metrics(TextStyle::makeFont(sized), &m_reference);
    const double toMicrometres = Units::MicrometresPerInch / ReferenceDpi;
    const double lineHeight = (metrics.ascent() + metrics.descent()) * toMicrometres;
    const double blank = metrics.horizontalAdvance(QLatin1Char(' ')) * toMicrometres;
    return m_measures.emplace(k, Measure{metrics, lineHeight, blank, {}}).first->second;
}

double TextFitter::wordWidth(Measure& measure, const QString& word)
{
    if (auto found = measure.words.constFind(word); found != measure.words.constEnd())
        return *found;
    // A full word cache is emptied rather than trimmed: memory stays bounded at the cost of
    // measuring words again.
    if (measure.words.size() >= MaxCachedWords)
        measure.words.clear();
    const double width =
        measure.metrics.horizontalAdvance(word) * Units::MicrometresPerInch / ReferenceDpi;
    measure.words.insert(word, width);
    return width;
}

double TextFitter::widthOf(const QString& text, const FontSettings& font, double pointSize)
{
    Measure& m = measure(font);
    double width = 0;
    int blanks = 0;
    // Splitting on single blanks keeps empty parts between repeated blanks, and each part adds one
    // blank. "a  b" has three parts, so two blank widths are counted.
    for (const QStringView& word : QStringView(text).split(QLatin1Char(' '))) {
        if (!word.isEmpty())
            width += wordWidth(m, word.toString());
        ++blanks;
    }
    // Words of 500 and 300 with a blank of 100, all at the reference size, give (800 + 100) * 10 /
    // 100 = 90 micrometres at 10 point.
    return (width + (blanks - 1) * m.blank) * pointSize / ReferenceSize;
}

TextFitter::Words TextFitter::measureWords(Measure& m, const QString& text, bool wordWrap)
{
    Words words;
    for (const QString& paragraph : text.split(QLatin1Char('\n'))) {
        Words::Paragraph p;
        if (wordWrap) {
            for (const QString& word : paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
                p.words.append(word);
                p.widths.append(wordWidth(m, word));
            }
        } else {
            // One line as it stands, blanks included.
            double width = 0;
            int blanks = 0;
            for (const QStringView& part : QStringView(paragraph).split(QLatin1Char(' '))) {
                if (!part.isEmpty())
                    width += wordWidth(m, part.toString());
                ++blanks;
            }
            // An unwrapped paragraph is a single word whose width counts every blank, so setAt
            // never breaks it.
            p.words.append(paragraph);
            p.widths.append(width + (blanks - 1) * m.blank);
        }
        words.paragraphs.push_back(std::move(p));
    }
    words.blank = m.blank;
    words.lineHeight = m.lineHeight;
    return words;
}

bool TextFitter::setAt(const Words& words, double size, const Request& request, Result& result)
{
    // Widths are compared at the reference size: the room shrinks as the size grows.
    const double scale = size / ReferenceSize;
    // A 50000 micrometre box at 10 point leaves room for 50000 * 0.97 / 0.1 = 485000 at the
    // reference size.
    const double room = request.width * WidthReserve / scale;
    result.pointSize = size;
    result.lines.clear();
    bool wide = false;
    for (const Words::Paragraph& p : words.paragraphs) {
        // A paragraph with no words (empty, or only blanks when wrapping) still takes a line.
        if (p.words.isEmpty()) {
            result.lines.append(QString());
            continue;
        }
        QString line = p.words[0];
        double width = p.widths[0];
        for (int i = 1; i < p.words.size(); ++i) {
            const double longer = width + words.blank + p.widths[i];
            if (longer <= room) {
                line += QLatin1Char(' ') + p.words[i];
                width = longer;
            } else {
                // A single word wider than the room still gets its own line, and the result then
                // reports no fit.
                wide = wide || width > room;
                result.lines.append(line);
                line = p.words[i];
                width = p.widths[i];
            }
        }
        wide = wide || width > room;
        result.lines.append(line);
    }
    const double lineHeight = words.lineHeight * scale;
    result.textHeight = qRound(lineHeight);
    result.lineHeight = qRound(lineHeight * request.lineSpacing / 100.0);
    // Every line but the last takes the spaced line height, and the last only the text height.
    // Three lines of 4000 at 120% spacing take 4800 * 2 + 4000 = 13600.
    const double height = result.lineHeight * (result.lines.size() - 1) + result.textHeight;
    return !wide && height <= request.height;
}

QStringList TextFitter::wrap(const QString& text, const FontSettings& font, double pointSize,
                             Micrometres width, bool wordWrap)
{
    Request request;
    request.font = font;
    request.width = width;
    // With no height limit, lines are broken by width alone, and whether they fit is ignored.
    request.height = std::numeric_limits<Micrometres>::max();
    request.wordWrap = wordWrap;
    Result result;
    setAt(measureWords(measure(font), text, wordWrap), pointSize, request, result);
    return result.lines;
}

void TextFitter::prepare(Request& request)
{
    // The key holds every setting that changes a result. The 0x1f separator keeps the text that
    // fit appends from running into the settings.
    request.cacheKey = QStringLiteral("%1|%2|%3|%4|%5|%6|%7|%8")
                           .arg(key(request.font))
                           .arg(request.font.pointSize)
                           .arg(request.width)
                           .arg(request.height)
                           .arg(request.wordWrap)
                           .arg(request.shrinkToFit)
                           .arg(request.minFontSize)
                           .arg(request.lineSpacing) +
                       QChar(0x1f);
}

TextFitter::Result TextFitter::fit(const Request& request, const QString& text)
{
    // Labels repeat texts (a caption, a name on several labels): a text is fitted once for the
    // same request.
    if (request.cacheKey.isEmpty())
        return fitUncached(request, text);
    const QString cacheKey = request.cacheKey + text;
    if (auto found = m_recent.constFind(cacheKey); found != m_recent.constEnd())
        return *found;
    if (m_recent.size() >= MaxRecentTexts)
        m_recent.clear();
    Result result = fitUncached(request, text);
    m_recent.insert(cacheKey, result);
    return result;
}

TextFitter::Result TextFitter::fitUncached(const Request& request, const QString& text)
{
    Result result;
    const FontSettings& font = request.font;
    const Words words = measureWords(measure(font), text, request.wordWrap);
    // Returns at the font's own size when the text fits there, or when shrinking is off.
    if (setAt(words, font.pointSize, request, result) || !request.shrinkToFit)
        return result;
    // Fitting is monotonic in the size: search the candidates (largest first) for the largest
    // size that fits; candidates[0] is the font's own size, known not to fit.
    const QList<double> sizes = candidateSizes(font.pointSize, request.minFontSize);
    int low = 1;
    int high = static_cast<int>(sizes.size()) - 1;
    // high < low when there is only one candidate, which happens when the minimum is at or above
    // the font's size.
    if (high < low || !setAt(words, sizes[high], request, result))
        return result; // even the smallest size does not fit: it prints cut at the box
    // sizes[high] always fits and every index below low fails. The loop ends on the smallest index
    // that fits, which is the largest size.
    while (low < high) {
        const int middle = (low + high) / 2;
        Result trial;
        if (setAt(words, sizes[middle], request, trial))
            high = middle;
        else
            low = middle + 1;
    }
    // The trials were discarded and result still holds the smallest size, so it is set again at
    // the size found.
    setAt(words, sizes[high], request, result);
    return result;
}

} // namespace shelvix::report
