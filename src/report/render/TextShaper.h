#pragma once

#include "report/layout/Page.h"

#include <QFont>
#include <QHash>
#include <QImage>
#include <QRawFont>
#include <QString>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace shelvix::report {

// Shapes a job's texts for a device resolution, on the thread that lays the job out, so that the
// thread that draws does not: a PDF's content is drawn from the glyphs. Texts are kept across
// pages, since a sheet of labels repeats its captions and many of its values (units, prices,
// quantities). A text that needs a fallback font or breaks into lines is left to be shaped where
// it is drawn. Used from one thread.
class TextShaper
{
public:
    explicit TextShaper(double dpi);

    // The page's texts, shaped.
    std::shared_ptr<const PageTexts> shape(const Page& page);

private:
    struct Style
    {
        QFont font; // resolved for the resolution
        QRawFont primary;
    };
    std::shared_ptr<const ShapedText> shape(int style, const TextStyle& textStyle,
                                            const QString& text);

    // Texts kept at most; a job of unique names would otherwise keep every one.
    static constexpr int MaxTexts = 8192;

    double m_dpi;
    QImage m_reference; // a device of the resolution, for the fonts' sizes
    const void* m_styles = nullptr;
    std::vector<std::optional<Style>> m_fonts;
    QHash<std::pair<int, QString>, std::shared_ptr<const ShapedText>> m_texts;
};

} // namespace shelvix::report
