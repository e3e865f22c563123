/*
 * Shapes the text objects of a page for one resolution and keeps the results for later pages.
 * shape(page) first checks the page's style list: a different list, told apart by its address,
 * empties the font slots and the text cache, since both are keyed by style index. It then shapes
 * each text object through the private shape, which looks up (style, text), resolves the style's
 * font on first use, and lays the text out on a single line. Glyphs are kept only when one run in
 * the style's primary raw font covers the whole text. Any other case stores a null result.
 */
#include "report/render/TextShaper.h"

#include <QGlyphRun>
#include <QTextLayout>
#include <cmath>

namespace shelvix::report {

namespace {

constexpr double MetresPerInch = 0.0254;

} // namespace

TextShaper::TextShaper(double dpi) : m_dpi(dpi), m_reference(1, 1, QImage::Format_Mono)
{
    // Inches to metres, rounded: 300 dpi gives 300 / 0.0254 = 11811.02, so 11811 dots per metre.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / MetresPerInch));
    m_reference.setDotsPerMeterX(dotsPerMetre);
    m_reference.setDotsPerMeterY(dotsPerMetre);
}

std::shared_ptr<const PageTexts> TextShaper::shape(const Page& page)
{
    if (!page.styles)
        return nullptr;
    if (page.styles.get() != m_styles) {
        m_styles = page.styles.get();
        // One empty slot per style, filled the first time a text of that style is shaped.
        m_fonts.assign(page.styles->size(), std::nullopt);
        m_texts.clear();
    }
    auto texts = std::make_shared<PageTexts>();
    texts->dpi = m_dpi;
    // Entries for objects that are not shaped stay null.
    texts->byObject.resize(page.objects.size());
    for (size_t i = 0; i < page.objects.size(); ++i) {
        const DrawObject& object = page.objects[i];
        // The range check is against m_fonts, which was sized from this same style list.
        if (object.kind == DrawObject::Kind::Text && !object.text.isEmpty() && object.style >= 0 &&
            object.style < static_cast<int>(m_fonts.size()))
            texts->byObject[i] = shape(object.style, (*page.styles)[object.style], object.text);
    }
    return texts;
}

std::shared_ptr<const ShapedText> TextShaper::shape(int style, const TextStyle& textStyle,
                                                    const QString& text)
{
    const std::pair<int, QString> key(style, text);
    // Null results are found here too, so a text left to the drawing side is not laid out again on
    // each page.
    if (auto found = m_texts.constFind(key); found != m_texts.constEnd())
        return *found;
    // The whole cache is dropped, not just old entries; results already handed out stay alive
    // through their shared pointers.
    if (m_texts.size() >= MaxTexts)
        m_texts.clear();

    std::optional<Style>& font = m_fonts[style];
    if (!font) {
        // Resolving against the reference image sizes the font for its dots per metre, not the
        // screen's.
        const QFont resolved(textStyle.font, &m_reference);
        font = Style{resolved, QRawFont::fromFont(resolved)};
    }
    QTextLayout layout(text, font->font, &m_reference);
    layout.setCacheEnabled(true); // the glyphs are read after the layout ends: shaped once
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setNumColumns(static_cast<int>(text.size()));
    const bool oneLine = line.isValid() && line.textLength() == text.size();
    layout.endLayout();

    std::shared_ptr<const ShapedText> shaped;
    if (oneLine) {
        const QList<QGlyphRun> runs = line.glyphRuns();
        // A second run, or a run in another raw font, means a fallback font was used.
        if (runs.size() == 1 && runs.front().rawFont() == font->primary) {
            auto result = std::make_shared<ShapedText>();
            result->glyphs = runs.front().glyphIndexes();
            result->positions = runs.front().positions();
            result->advance = line.horizontalAdvance();
            result->ascent = line.ascent();
            shaped = std::move(result);
        }
    }
    m_texts.insert(key, shaped);
    return shaped;
}

} // namespace shelvix::report
