#pragma once

#include "report/model/FontSettings.h"
#include "report/model/Micrometres.h"

#include <QFont>
#include <QFontMetricsF>
#include <QHash>
#include <QImage>
#include <QStringList>
#include <map>
#include <vector>

namespace shelvix::report {

// Sets text into a box: word wrap at blanks (paragraphs at line breaks), line spacing, and shrink
// to fit, which lowers the font size in half-point steps, not below the smallest size, until
// every line fits the box's width and the lines its height. Widths are measured on a 1200 dpi
// reference, so every device (printer, PDF, pictures, exports) gets the same lines.
class TextFitter
{
public:
    struct Request
    {
        FontSettings font;
        Micrometres width = 0;
        Micrometres height = 0;
        bool wordWrap = false;
        bool shrinkToFit = false;
        double minFontSize = 6;
        int lineSpacing = 100; // percent
        QString cacheKey;      // names the request among the fitted texts; set by prepare()
    };
    struct Result
    {
        double pointSize = 10;
        QStringList lines;
        Micrometres lineHeight = 0; // the step from one line's top to the next
        Micrometres textHeight = 0; // one line's ascent plus descent
    };

    // The sizes shrink to fit may choose for a font, largest first: the layout makes a text
    // style for each.
    static QList<double> candidateSizes(double pointSize, double minFontSize);

    // Fills in the request's cache key: fitting the same text for the same request again costs
    // a look-up.
    static void prepare(Request& request);
    Result fit(const Request& request, const QString& text);

    // The lines of text at one size (no shrinking).
    QStringList wrap(const QString& text, const FontSettings& font, double pointSize,
                     Micrometres width, bool wordWrap);
    // The width of a line of text at a size, in micrometres.
    double widthOf(const QString& text, const FontSettings& font, double pointSize);

private:
    // A font's measures at the reference size; the texts are set without kerning, so a line is
    // as wide as its words and blanks, and every size scales the reference widths.
    struct Measure
    {
        QFontMetricsF metrics;
        double lineHeight; // ascent + descent, micrometres
        double blank;      // the width of a blank, micrometres
        QHash<QString, double> words;
    };
    // A text's paragraphs and their words (or whole lines, without wrapping) with their widths
    // at the reference size.
    struct Words
    {
        struct Paragraph
        {
            QStringList words;
            QList<double> widths;
        };
        std::vector<Paragraph> paragraphs;
        double blank = 0;
        double lineHeight = 0;
    };
    Measure& measure(const FontSettings& font);
    Result fitUncached(const Request& request, const QString& text);
    double wordWidth(Measure& measure, const QString& word);
    Words measureWords(Measure& measure, const QString& text, bool wordWrap);
    // Sets the words at one size; true when the lines fit the box.
    static bool setAt(const Words& words, double size, const Request& request, Result& result);

    QImage m_reference; // the 1200 dpi device the metrics are read on
    std::map<QString, Measure> m_measures;
    QHash<QString, Result> m_recent; // fitted texts by request and text, cleared when full
};

} // namespace shelvix::report
