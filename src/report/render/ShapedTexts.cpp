/*
 * Caches texts shaped as single lines, keyed by style index and text, for one list of styles at a
 * time. A different styles pointer drops every entry, and so does reaching MaxTexts. Each miss
 * lays the text out and stores its glyph runs, advance and ascent.
 */
#include "report/render/ShapedTexts.h"

#include <QTextLayout>

namespace shelvix::report {

const ShapedTexts::Text& ShapedTexts::shape(const void* styles, int style, const QFont& font,
                                            const QString& text, QPaintDevice* device)
{
    if (styles != m_styles) {
        m_texts.clear();
        m_styles = styles;
    }
    const std::pair<int, QString> key(style, text);
    if (auto found = m_texts.constFind(key); found != m_texts.constEnd())
        return *found;
    // At the limit the whole cache is emptied, so the 8193rd distinct text starts a new one.
    if (m_texts.size() >= MaxTexts)
        m_texts.clear();

    Text shaped;
    QTextLayout layout(text, font, device);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid()) {
        // As many columns as the text has characters keep the whole text on this line.
        line.setNumColumns(static_cast<int>(text.size()));
        line.setPosition(QPointF(0, 0));
        // A second line, or a first line shorter than the text, means the breaker split it; the
        // text is then kept with no runs and an advance and ascent of 0.
        if (layout.createLine().isValid() || line.textLength() != text.size())
            line = QTextLine();
    }
    layout.endLayout();
    if (line.isValid()) {
        shaped.runs = line.glyphRuns();
        shaped.advance = line.horizontalAdvance();
        shaped.ascent = line.ascent();
    }
    return *m_texts.insert(key, shaped);
}

} // namespace shelvix::report
