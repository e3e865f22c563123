#pragma once

#include "report/data/MemoryDataSource.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace shelvix::test {

// Label rows shaped like the label table: its fields in its order (DATE_FROM and DATE_TO
// included), values as the table shows them.
namespace LabelRows {

struct Label
{
    QString name;
    QString scanCode;
    QString unit = QStringLiteral("PCS");
    QString dollars = QStringLiteral("12");
    QString cents = QStringLiteral(".50");
    QString normLevel = QStringLiteral("6");
    QString orderQty = QStringLiteral("0");
};

QList<report::DataField> fields();
QStringList row(const Label& label);
// A valid EAN-13 built from a number.
QString validCode(int number);
// count labels named "ITEM 01", "ITEM 02", ... with valid, distinct scan codes.
QList<Label> numbered(int count);
std::unique_ptr<report::MemoryDataSource> source(const QList<Label>& labels);

} // namespace LabelRows

} // namespace shelvix::test
