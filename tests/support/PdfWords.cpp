/*
 * Lists every word of a PDF with its page and box, by running pdftotext -bbox to standard output
 * and scanning that text with one regular expression.
 */
#include "support/PdfWords.h"

#include "support/ExternalTool.h"

#include <QRegularExpression>
#include <gtest/gtest.h>

namespace shelvix::test {

QList<PdfWord> pdfWords(const QString& pdf)
{
    bool ok = false;
    const QString xml = ExternalTool::run(QStringLiteral("pdftotext"),
                                          {QStringLiteral("-bbox"), pdf, QStringLiteral("-")}, &ok);
    EXPECT_TRUE(ok) << "pdftotext could not read " << pdf.toStdString();
    static const QRegularExpression token(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" "
                       "yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QList<PdfWord> words;
    int page = 0;
    // Each "<page " match moves the page count on, so the words after the first page tag get page
    // 1. A word's text is taken as it is written between its tags.
    for (const QRegularExpressionMatch& m : token.globalMatch(xml)) {
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++page;
            continue;
        }
        words.append({page,
                      QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                             QPointF(m.captured(3).toDouble(), m.captured(4).toDouble())),
                      m.captured(5)});
    }
    return words;
}

} // namespace shelvix::test
