#pragma once

#include "report/model/FontSettings.h"
#include "report/model/Micrometres.h"

#include <QFont>
#include <QFontMetricsF>
#include <QImage>
#include <QStringList>
#include <map>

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

    Result fit(const Request& request, const QString& text);

    // The lines of text at one size (no shrinking); exposed for tests.
    QStringList wrap(const QString& text, const FontSettings& font, double pointSize,
                     Micrometres width, bool wordWrap);
    double widthOf(const QString& text, const FontSettings& font, double pointSize);

private:
    struct Measure
    {
        QFontMetricsF metrics;
        double lineHeight; // ascent + descent, micrometres
    };
    Measure& measure(const FontSettings& font, double pointSize);
    bool fits(const QString& text, const FontSettings& font, double size, const Request& request,
              Result& result);

    QImage m_reference; // the 1200 dpi device the metrics are read on
    std::map<std::pair<QString, double>, Measure> m_measures;
};

} // namespace shelvix::report
