#include "platform/data/RegionalDate.h"

#include <QLocale>

namespace shelvix::platform {

namespace RegionalDate {

namespace {

const QString Fallback = QStringLiteral("dd/MM/yyyy");

// The first character of the format outside a quoted literal that is neither a letter nor a
// blank, or a null character when there is none.
QChar firstSeparator(const QString& format)
{
    bool quoted = false;
    for (const QChar c : format) {
        if (c == QLatin1Char('\'')) {
            quoted = !quoted;
            continue;
        }
        if (!quoted && !c.isLetter() && !c.isSpace())
            return c;
    }
    return {};
}

bool monthInWords(const QString& format)
{
    return format.contains(QLatin1String("MMM"));
}

} // namespace

QString shortDateFormat()
{
    QString format = QLocale().dateFormat(QLocale::ShortFormat);
    if (monthInWords(format) || firstSeparator(format).isNull())
        return Fallback;
    return format;
}

QChar dateSeparator()
{
    const QChar separator = firstSeparator(shortDateFormat());
    return separator.isNull() ? QLatin1Char('/') : separator;
}

} // namespace RegionalDate

} // namespace shelvix::platform
