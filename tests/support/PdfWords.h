#pragma once

#include <QList>
#include <QRectF>
#include <QString>

namespace shelvix::test {

// One word of a PDF as poppler's pdftotext -bbox reads it: its page (from 1), its box in points
// from the page's top-left corner, and its text.
struct PdfWord
{
    int page;
    QRectF box;
    QString text;
};

// Every word of the PDF, page by page in reading order; a failure of pdftotext fails the test.
QList<PdfWord> pdfWords(const QString& pdf);

} // namespace shelvix::test
