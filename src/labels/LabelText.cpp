/*
 * Label text helpers: cutting blanks and control characters from both ends, and writing dates day
 * first with the locale's short-date separator.
 */
#include "LabelText.h"

#include <QLocale>

namespace LabelText {

QString trimmed(const QString& text)
{
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Every char at code 32 or below is cut from both ends, so an all-blank text gives an empty
    // string.
    while (begin < end && text.at(begin).unicode() <= 32)
        ++begin;
    while (end > begin && text.at(end - 1).unicode() <= 32)
        --end;
    return text.mid(begin, end - begin);
}

QChar dateSeparator()
{
    const QString format = QLocale().dateFormat(QLocale::ShortFormat);
    // Takes the first char that is neither a letter nor a quote: "dd.MM.yyyy" gives '.', and a
    // format with no such char falls back to '/'.
    for (const QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\''))
            return c;
    }
    return QLatin1Char('/');
}

QString date(const QDate& date)
{
    const QChar separator = dateSeparator();
    // Day 5 of month 3 of year 987 with '/' gives "05/03/0987".
    return QStringLiteral("%1%2%3%4%5")
        .arg(date.day(), 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(date.month(), 2, 10, QLatin1Char('0'))
        .arg(separator)
        .arg(date.year(), 4, 10, QLatin1Char('0'));
}

} // namespace LabelText
