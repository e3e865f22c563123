/*
 * Builds in-memory label data for report tests. fields lists the 26 columns of the label table,
 * row turns a Label into 26 values in that same order, and source puts both into a
 * MemoryDataSource. numbered makes labels that differ in name, code and price, with their codes
 * made by validCode.
 */
#include "support/LabelRows.h"

#include "report/barcode/Ean13Encoder.h"

namespace shelvix::test {

namespace LabelRows {

QList<report::DataField> fields()
{
    using T = report::DataFieldType;
    return {
        {"SCANCODE", T::Text, 20},     {"NAME", T::Text, 40},        {"UNIT", T::Text, 6},
        {"GROUP", T::Text, 6},         {"DEPARTMENT", T::Text, 6},   {"CATEGORY", T::Text, 6},
        {"BRAND", T::Text, 6},         {"COLOR", T::Text, 6},        {"SIZE", T::Text, 6},
        {"PRICE", T::Double, 0},       {"LOCCODE", T::Text, 10},     {"FORMAT", T::Text, 10},
        {"QTY", T::Double, 0},         {"COST", T::Double, 0},       {"ORDER_QTY", T::Double, 0},
        {"MIN_LEVEL", T::Double, 0},   {"NORM_LEVEL", T::Double, 0}, {"PLUCODE", T::Text, 16},
        {"ALUCODE", T::Text, 40},      {"BARCODE", T::Text, 40},     {"SHORTDESC", T::Text, 20},
        {"OTHERDESC", T::Text, 40},    {"DATE_FROM", T::Date, 0},    {"DATE_TO", T::Date, 0},
        {"PRICE_DOLLOR", T::Text, 10}, {"PRICE_CENT", T::Text, 10},
    };
}

QStringList row(const Label& l)
{
    // dollars and cents stay apart for PRICE_DOLLOR and PRICE_CENT and are joined for PRICE, so
    // "12" and ".50" give "12.50".
    const QString price = l.dollars + l.cents;
    // The scan code fills both SCANCODE and BARCODE, and DATE_FROM and DATE_TO are left empty.
    return {l.scanCode, l.name, l.unit,      "G1",      "D1",   "C1",       "B1",
            "RED",      "M",    price,       "0001",    "2",    "1",        "1.20",
            l.orderQty, "2",    l.normLevel, "P1",      "A1",   l.scanCode, "SHORT",
            "OTHER",    "",     "",          l.dollars, l.cents};
}

QString validCode(int number)
{
    // "955" and the number padded to nine digits make the 12-digit body: 107 gives "955000000107",
    // and the check digit is appended to it.
    const QString body = QStringLiteral("955%1").arg(number, 9, 10, QLatin1Char('0'));
    return body + QString::number(report::Ean13Encoder::checkDigit(body));
}

QList<Label> numbered(int count)
{
    QList<Label> labels;
    for (int i = 1; i <= count; ++i) {
        Label label;
        label.name = QStringLiteral("ITEM %1").arg(i, 2, 10, QLatin1Char('0'));
        // The numbers step by 7 from 107, so no two labels share a code.
        label.scanCode = validCode(100 + i * 7);
        label.dollars = QString::number(i);
        // i % 100 keeps the cents to two digits: i = 3 gives ".03" and i = 100 gives ".00".
        label.cents = QStringLiteral(".%1").arg(i % 100, 2, 10, QLatin1Char('0'));
        labels.append(label);
    }
    return labels;
}

std::unique_ptr<report::MemoryDataSource> source(const QList<Label>& labels)
{
    QList<QStringList> rows;
    for (const Label& label : labels)
        rows.append(row(label));
    return std::make_unique<report::MemoryDataSource>(fields(), rows);
}

} // namespace LabelRows

} // namespace shelvix::test
