#pragma once

#include <QFont>
#include <QGlyphRun>
#include <QHash>
#include <QList>
#include <QString>
#include <utility>

class QPaintDevice;

namespace shelvix::report {

// The texts of a job shaped once for a device and kept across its pages: a sheet of labels
// repeats its captions and many of its values (units, prices, quantities), and a text drawn from
// its glyphs is neither shaped again nor measured apart from its drawing.
class ShapedTexts
{
public:
    struct Text
    {
        QList<QGlyphRun> runs; // positioned from the top-left corner of the text's line
        double advance = 0;    // from the start of the text to where the next one would go
        double ascent = 0;     // of the line: the baseline's distance below the runs' origin
    };

    // The text in one of the job's styles (styles names the job's list of styles, style the
    // index in it), in the font resolved for the device. A text that the line breaker would
    // split (it holds a line separator) has no runs and is drawn as a plain text.
    const Text& shape(const void* styles, int style, const QFont& font, const QString& text,
                      QPaintDevice* device);

    // Lets go of every text and its fonts (which belong to the thread that shaped them).
    void clear()
    {
        m_texts.clear();
        m_styles = nullptr;
    }

private:
    // Texts kept at most; a job of unique names would otherwise keep every one.
    static constexpr int MaxTexts = 8192;

    const void* m_styles = nullptr;
    QHash<std::pair<int, QString>, Text> m_texts;
};

} // namespace shelvix::report
