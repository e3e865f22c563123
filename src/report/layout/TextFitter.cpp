#include "report/layout/TextFitter.h"

#include "report/layout/TextStyle.h"

#include <cmath>

namespace shelvix::report {

namespace {

constexpr double ReferenceDpi = 1200;
// Room kept free on a line, so a device whose font measures a hair wider still fits the text.
constexpr double WidthReserve = 0.97;
constexpr int MaxCandidates = 64;

QString key(const FontSettings& font)
{
    return font.family + QLatin1Char(font.bold ? 'b' : '-') + QLatin1Char(font.italic ? 'i' : '-') +
           QLatin1Char(font.underline ? 'u' : '-');
}

} // namespace

QList<double> TextFitter::candidateSizes(double pointSize, double minFontSize)
{
    QList<double> sizes{pointSize};
    const double smallest = qMin(pointSize, qMax(1.0, minFontSize));
    const double step = qMax(0.5, (pointSize - smallest) / MaxCandidates);
    for (double size = pointSize - step; size > smallest + 0.01; size -= step)
        sizes.append(std::round(size * 100) / 100);
    if (smallest < pointSize)
        sizes.append(smallest);
    return sizes;
}

TextFitter::Measure& TextFitter::measure(const FontSettings& font, double pointSize)
{
    const auto k = std::make_pair(key(font), pointSize);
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
    sized.pointSize = pointSize;
    QFontMetricsF metrics(TextStyle::makeFont(sized), &m_reference);
    const double lineHeight =
        (metrics.ascent() + metrics.descent()) / ReferenceDpi * Units::MicrometresPerInch;
    return m_measures.emplace(k, Measure{metrics, lineHeight}).first->second;
}

double TextFitter::widthOf(const QString& text, const FontSettings& font, double pointSize)
{
    return measure(font, pointSize).metrics.horizontalAdvance(text) / ReferenceDpi *
           Units::MicrometresPerInch;
}

QStringList TextFitter::wrap(const QString& text, const FontSettings& font, double pointSize,
                             Micrometres width, bool wordWrap)
{
    const QStringList paragraphs = text.split(QLatin1Char('\n'));
    if (!wordWrap)
        return paragraphs;
    const double room = width * WidthReserve;
    QStringList lines;
    for (const QString& paragraph : paragraphs) {
        const QStringList words = paragraph.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        if (words.isEmpty()) {
            lines.append(QString());
            continue;
        }
        QString line;
        for (const QString& word : words) {
            const QString longer = line.isEmpty() ? word : line + QLatin1Char(' ') + word;
            if (line.isEmpty() || widthOf(longer, font, pointSize) <= room)
                line = longer;
            else {
                lines.append(line);
                line = word;
            }
        }
        lines.append(line);
    }
    return lines;
}

bool TextFitter::fits(const QString& text, const FontSettings& font, double size,
                      const Request& request, Result& result)
{
    result.pointSize = size;
    result.lines = wrap(text, font, size, request.width, request.wordWrap);
    const Measure& m = measure(font, size);
    result.textHeight = qRound(m.lineHeight);
    result.lineHeight = qRound(m.lineHeight * request.lineSpacing / 100.0);
    const double height = result.lineHeight * (result.lines.size() - 1) + result.textHeight;
    if (height > request.height)
        return false;
    const double room = request.width * WidthReserve;
    for (const QString& line : std::as_const(result.lines))
        if (widthOf(line, font, size) > room)
            return false;
    return true;
}

TextFitter::Result TextFitter::fit(const Request& request, const QString& text)
{
    Result result;
    const FontSettings& font = request.font;
    if (fits(text, font, font.pointSize, request, result) || !request.shrinkToFit)
        return result;
    // Fitting is monotonic in the size: search the candidates (largest first) for the largest
    // size that fits; candidates[0] is the font's own size, known not to fit.
    const QList<double> sizes = candidateSizes(font.pointSize, request.minFontSize);
    int low = 1;
    int high = static_cast<int>(sizes.size()) - 1;
    if (high < low || !fits(text, font, sizes[high], request, result))
        return result; // even the smallest size does not fit: it prints cut at the box
    while (low < high) {
        const int middle = (low + high) / 2;
        Result trial;
        if (fits(text, font, sizes[middle], request, trial))
            high = middle;
        else
            low = middle + 1;
    }
    fits(text, font, sizes[high], request, result);
    return result;
}

} // namespace shelvix::report
