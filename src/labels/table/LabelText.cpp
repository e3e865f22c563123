/*
 * Formats the texts written into label rows. trimmed cuts characters of code 32 or less from both
 * ends. date writes day, month and year zero-padded to 2, 2 and 4 digits, joined by the regional
 * separator.
 */
#include "labels/table/LabelText.h"

#include "platform/data/RegionalDate.h"

namespace shelvix::labels {

namespace LabelText {

QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QString date(const QDate& date)
{
    const QChar separator = platform::RegionalDate::dateSeparator();
    const auto padded = [](int number, int width) {
        return QString::number(number).rightJustified(width, QLatin1Char('0'));
    };
    return padded(date.day(), 2) + separator + padded(date.month(), 2) + separator +
           padded(date.year(), 4);
}

} // namespace LabelText

} // namespace shelvix::labels
