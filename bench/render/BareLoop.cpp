/*
 * Draws a sheet of shelf labels straight onto an A4 PDF, reading rows one at a time from a
 * CsvDataSource, and returns the number of pages. Positions are worked in millimetres and turned
 * into writer dots at 1200 dpi. Twenty-one labels fill a page, in three columns of seven rows.
 * Each label gets its texts at fixed offsets and, when the scan code encodes as EAN-13, its bars
 * as black rectangles, one per run of dark modules.
 */
#include "BareLoop.h"

#include "CsvDataSource.h"
#include "report/barcode/Ean13Encoder.h"

#include <QFont>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace shelvix::bench {

namespace {

// Also set as the writer's resolution, so painter units are these dots: dots(25.4) is 1200 and
// dots(10) is about 472.4.
constexpr double Dpi = 1200;

double dots(double millimetres)
{
    return millimetres * Dpi / 25.4;
}

QFont font(const char* family, int size, bool bold)
{
    QFont f(QString::fromLatin1(family));
    f.setPointSize(size);
    f.setBold(bold);
    return f;
}

} // namespace

int renderBareLoop(CsvDataSource& source, const QString& pdf)
{
    QPdfWriter writer(pdf);
    writer.setResolution(static_cast<int>(Dpi));
    writer.setPageSize(QPageSize(QPageSize::A4));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    QPainter painter(&writer);
    const QFont name = font("Arial", 12, true), small = font("Arial", 10, false),
                dollars = font("Verdana", 40, true), cents = font("Verdana", 18, true),
                rm = font("Verdana", 14, false), tiny = font("Arial", 8, false);
    const double columns[] = {6.35, 72.116, 137.882};
    const QList<report::DataField> fields = source.fields();
    // Column position by heading name, or -1 when absent. fieldText gives an empty string for -1,
    // so a missing column draws empty text.
    auto index = [&](const char* field) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name == QLatin1String(field))
                return i;
        return -1;
    };
    const int fName = index("NAME"), fCode = index("SCANCODE"), fUnit = index("UNIT"),
              fDollar = index("PRICE_DOLLOR"), fCent = index("PRICE_CENT"),
              fNorm = index("NORM_LEVEL"), fOrder = index("ORDER_QTY");
    int pages = 0;
    int slot = 0;
    // slot counts labels on the page. At 21 a new page starts before drawing, and a page is
    // counted at each slot 0, so 22 rows give 2 pages and no rows give 0.
    for (source.first(); !source.eof(); source.next(), ++slot) {
        if (slot == 21) {
            writer.newPage();
            slot = 0;
        }
        if (slot == 0)
            ++pages;
        // For example, slot 4 is column 1, x 72.116 mm, and row 1, y 6.35 + 36.777 = 43.127 mm.
        const double x = columns[slot % 3];
        const int row = slot / 3;
        const double y = 6.35 + row * 36.777;
        auto text = [&](const QFont& f, double left, double top, const QString& value) {
            painter.setFont(f);
            // drawText places the baseline, so it sits pointSize * 0.3 mm below top: 3.6 mm for
            // the 12 pt name.
            painter.drawText(QPointF(dots(x + left), dots(y + top + f.pointSizeF() * 0.3)), value);
        };
        text(name, 3.175, 0, source.fieldText(fName));
        text(small, 3.175, 4.763, source.fieldText(fCode));
        text(small, 47.890, 4.763, source.fieldText(fUnit));
        text(cents, 50, 10.054, source.fieldText(fCent));
        text(dollars, 20, 10.054, source.fieldText(fDollar));
        text(rm, 50, 17.992, QStringLiteral("RM"));
        text(tiny, 2.646, 30.956, QStringLiteral("ML"));
        text(tiny, 7.938, 30.956, source.fieldText(fOrder));
        text(tiny, 2.646, 27.781, QStringLiteral("NL"));
        text(tiny, 7.938, 27.781, source.fieldText(fNorm));
        const QString code = source.fieldText(fCode);
        if (const auto symbol = report::Ean13Encoder::encode(code)) {
            const double left = x + 22.8;
            // Each run of adjacent dark modules becomes one rectangle of 0.33 mm per module; dark
            // modules 3 to 5 give a rectangle 0.99 mm wide, starting 0.99 mm in. A run that starts
            // on a guard module is drawn 5.9 mm tall, the others 3.9 mm.
            for (int m = 0; m < report::Ean13Symbol::ModuleCount;) {
                if (!symbol->dark[m]) {
                    ++m;
                    continue;
                }
                int end = m;
                while (end < report::Ean13Symbol::ModuleCount && symbol->dark[end])
                    ++end;
                painter.fillRect(QRectF(dots(left + m * 0.33), dots(y + 27.781),
                                        dots((end - m) * 0.33),
                                        dots(report::Ean13Symbol::isGuard(m) ? 5.9 : 3.9)),
                                 Qt::black);
                m = end;
            }
            // The digits under the bars: the first digit, then digits 2 to 7 and 8 to 13.
            text(small, 19.844, 31.7, code.left(1));
            text(small, 23.8, 31.7, code.mid(1, 6));
            text(small, 39.3, 31.7, code.mid(7, 6));
        }
    }
    // Ending the painter finishes the PDF file.
    painter.end();
    return pages;
}

} // namespace shelvix::bench
