/*
 * Renders pages as plain text for dot-matrix printers. pageLines maps each page onto a character
 * grid, sized from the page's micrometre dimensions and the pitch in the options. addPage joins
 * the rows with CR LF, adds a form feed unless the paper is continuous, narrows the text to 8 bits
 * and appends it to a QSaveFile. begin must open the file before any page. finish commits the file
 * and only then hands it to a raw print queue if the port names one.
 */
#include "report/devices/TextDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/RawPrintQueue.h"
#include "report/layout/Page.h"

#include <QRectF>
#include <cmath>

namespace shelvix::report {

TextDevice::TextDevice(const QString& fileName, const ExportOptions::DotMatrix& options,
                       const QString& title)
    : m_fileName(fileName), m_options(options), m_title(title), m_file(fileName)
{
}

void TextDevice::begin(int)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(m_fileName);
}

QStringList TextDevice::pageLines(const Page& page, const ExportOptions::DotMatrix& options)
{
    // qMax keeps a zero or negative pitch from dividing by zero. At 10 characters an inch, one
    // cell is 2540 µm wide, so a 210000 µm page gives floor(82.7) = 82 columns.
    const double charWidth = Units::MicrometresPerInch / qMax(1, options.charsPerInch);
    const double lineHeight = Units::MicrometresPerInch / qMax(1, options.linesPerInch);
    const int columns = qMax(1, static_cast<int>(std::floor(page.width / charWidth)));
    const int lines = qMax(1, static_cast<int>(std::floor(page.height / lineHeight)));
    // Every row starts as all blanks and is filled in place.
    QStringList grid(lines, QString(columns, QLatin1Char(' ')));

    for (const DrawObject& object : page.objects) {
        if (object.kind == DrawObject::Kind::CheckMark) {
            // A ticked check box: an "X" at the middle of its box.
            const QPointF middle = QRectF(object.box).center();
            // A mark whose middle falls outside the grid is left out.
            const int line = static_cast<int>(std::floor(middle.y() / lineHeight));
            const int column = static_cast<int>(std::floor(middle.x() / charWidth));
            if (line >= 0 && line < lines && column >= 0 && column < columns)
                grid[line][column] = QLatin1Char('X');
            continue;
        }
        // Only text with a style entry is placed; a negative style index or missing style list
        // skips it.
        if (object.kind != DrawObject::Kind::Text || object.text.isEmpty() || !page.styles ||
            object.style < 0)
            continue;
        const TextStyle& style = (*page.styles)[object.style];
        // The row is taken from the middle of the box's first line, not the whole box. At 6 lines
        // an inch (4233.3 µm), a box at top 5000 and 10000 high gives (5000 + 2116.5) / 4233.3 =
        // 1.68, which is row 1.
        const int line = static_cast<int>(std::floor(
            (object.box.top() + qMin(object.box.height(), qRound(lineHeight)) / 2.0) / lineHeight));
        if (line < 0 || line >= lines)
            continue;
        // The start column is rounded but the width is floored, with a minimum of one column.
        const int first = static_cast<int>(std::lround(object.box.left() / charWidth));
        const int width = qMax(1, static_cast<int>(std::floor(object.box.width() / charWidth)));
        // Texts keep their whole length (a character grid is too coarse to clip small boxes
        // without losing captions and digits); a later text overwrites an earlier one.
        QString text = object.text;
        text.replace(QLatin1Char('\t'), QLatin1Char(' '));
        int start = first;
        // For example, first 10, width 8 and "123" right-aligned start at 15. A text longer than
        // its box moves left, but no further than column 0.
        if (style.alignment == TextAlignment::Right)
            start = qMax(0, first + width - static_cast<int>(text.size()));
        else if (style.alignment == TextAlignment::Center)
            start = qMax(0, first + (width - static_cast<int>(text.size())) / 2);
        for (int i = 0; i < text.size(); ++i) {
            const int column = start + i;
            // Characters past either edge are dropped, and non-printable ones are printed as
            // spaces.
            if (column >= 0 && column < columns)
                grid[line][column] = text[i].isPrint() ? text[i] : QLatin1Char(' ');
        }
    }
    for (QString& row : grid) {
        // Trimming trailing blanks keeps short lines short; an all-blank row becomes empty.
        while (row.endsWith(QLatin1Char(' ')))
            row.chop(1);
    }
    return grid;
}

void TextDevice::addPage(const Page& page)
{
    // Every line, the last one included, ends in CR LF, so the form feed comes after a line break.
    QString text = pageLines(page, m_options).join(QLatin1String("\r\n")) + QLatin1String("\r\n");
    if (!m_options.continuousPaper)
        text += QLatin1Char('\f');
    // Dot-matrix printers take 8-bit text; characters outside Latin-1 become '?'.
    QByteArray bytes;
    bytes.reserve(text.size());
    for (QChar c : text)
        bytes.append(c.unicode() < 256 ? static_cast<char>(c.unicode()) : '?');
    if (m_file.write(bytes) != bytes.size())
        throw platform::WriteError::unableToWrite(m_fileName);
}

void TextDevice::finish()
{
    // The file takes its name only on commit, and only after that is it submitted, so the queue
    // always receives the whole job.
    if (!m_file.commit())
        throw platform::WriteError::unableToWrite(m_fileName);
    if (RawPrintQueue::isQueue(m_options.port))
        RawPrintQueue::submit(m_options.port.trimmed(), m_fileName, m_title);
}

} // namespace shelvix::report
