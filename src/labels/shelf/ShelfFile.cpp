/*
 * Reads and writes fixed-width shelf request lines: store in columns 1–6, format in 7–12, code in
 * 13–32 and count in 33–38. parse() trims each column. line() cuts and pads to the same widths and
 * right-aligns the count. splitLines() accepts CR, LF or CRLF endings. read() loads a whole file
 * as code page 1252 and maps failures to errno values.
 */
#include "labels/shelf/ShelfFile.h"

#include "labels/table/LabelText.h"
#include "platform/errors/AppError.h"
#include "platform/paradox/ParadoxTextCodec.h"

#include <QFile>
#include <cerrno>

namespace shelvix::labels {

namespace ShelfFile {

Request parse(const QString& line)
{
    const auto column = [&](int first, int width) {
        // Columns count from 1; a short line yields empty trailing fields, since mid past the end
        // is empty.
        return LabelText::trimmed(line.mid(first - 1, width));
    };
    return {column(1, 6), column(7, 6), column(13, 20), column(33, 6)};
}

QString line(const QString& store, const QString& format, const QString& code, int count)
{
    // For example, store "12", format "A", code "4711" and count 3 make a 38-character line ending
    // in "     3".
    return store.left(6).leftJustified(6) + format.left(6).leftJustified(6) +
           code.left(20).leftJustified(20) + QString::number(count).rightJustified(6);
}

QStringList splitLines(const QString& text)
{
    QStringList lines;
    qsizetype start = 0;
    const qsizetype size = text.size();
    for (qsizetype i = 0; i < size; ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\r') && c != QLatin1Char('\n'))
            continue;
        lines.append(text.mid(start, i - start));
        // CRLF counts as one break, while lone CRs or LFs each end a line, so "a\r\rb" gives "a",
        // "", "b"; a final break adds no empty line.
        if (c == QLatin1Char('\r') && i + 1 < size && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < size)
        lines.append(text.mid(start));
    return lines;
}

QString read(const QString& path)
{
    QFile file(path);
    // A permissions failure gives EACCES; any other open or read failure gives EIO.
    if (!file.open(QIODevice::ReadOnly))
        throw platform::InOutError(file.error() == QFileDevice::PermissionsError ? EACCES : EIO);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw platform::InOutError(EIO);
    // The decoder stops at the first NUL, where the text ends.
    static const platform::ParadoxTextCodec codec(1252);
    return codec.decode(bytes);
}

} // namespace ShelfFile

} // namespace shelvix::labels
