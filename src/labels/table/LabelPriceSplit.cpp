/*
 * Fills the calculated fields PRICE_DOLLOR and PRICE_CENT from PRICE. The price is formatted
 * through PriceFormat, then SplitPiece takes the text before the first "." and the text after it.
 * The cents field gets a "." put back in front.
 */
#include "labels/table/LabelPriceSplit.h"

#include "labels/table/LabelTable.h"
#include "labels/table/PriceFormat.h"

#include <QLocale>
#include <QStringList>

namespace shelvix::labels {

namespace LabelPriceSplit {

namespace {

// Lines as a string list reads them: CR, LF or CR LF ends a line; a final break adds no line.
QStringList lines(const QString& text)
{
    // A line is added at every break, even an empty one; only an unfinished last line is added
    // after the loop.
    QStringList result;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == u'\r' || c == u'\n') {
            result << line;
            line.clear();
            if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
                ++i;
        } else {
            line += c;
        }
    }
    if (!line.isEmpty())
        result << line;
    return result;
}

} // namespace

// Turns each delimiter into CR LF and returns the piece at index: "12.50" split at "." gives "12"
// at 0, "50" at 1, and empty text at 2.
QString SplitPiece(const QString& text, const QString& delimiter, int index)
{
    QString collection;
    QString remaining = text;
    // With an empty delimiter nothing is replaced, and only line breaks already in the text divide
    // it.
    if (!delimiter.isEmpty()) {
        qsizetype at;
        while ((at = remaining.indexOf(delimiter)) >= 0) {
            collection += remaining.left(at) + QLatin1String("\r\n");
            remaining = remaining.mid(at + delimiter.size());
        }
    }
    collection += remaining;
    const QStringList pieces = lines(collection);
    // A negative or too-large index gives empty text.
    return index >= 0 && index < pieces.size() ? pieces.at(index) : QString();
}

void calcFields(LabelTable& table)
{
    const double price = table.fieldByName(QStringLiteral("PRICE")).asFloat();
    const QString formatted = PriceFormat::format(price, QLocale().decimalPoint().front());
    table.fieldByName(QStringLiteral("PRICE_DOLLOR"))
        .setAsString(SplitPiece(formatted, QStringLiteral("."), 0));
    table.fieldByName(QStringLiteral("PRICE_CENT"))
        .setAsString(QLatin1Char('.') + SplitPiece(formatted, QStringLiteral("."), 1));
}

} // namespace LabelPriceSplit

} // namespace shelvix::labels
