/*
 * Writes pages as a binary worksheet in one of two flavours. Both share the record opcodes and
 * differ in the version word, the row limit and the label layout. Each record is an opcode word, a
 * length word and its data, all little-endian. begin writes begin of file, a placeholder
 * dimensions record (its offset remembered) and one column-width record per column. addPage turns
 * each page into cell records through PageCellGrid, whose row and column counts grow as pages
 * come. finish appends end of file, seeks back to overwrite the dimensions with the final counts,
 * and commits. The dimensions record is always four words, so the rewrite fits exactly.
 */
#include "report/devices/WorksheetDevice.h"

#include "platform/errors/AppError.h"

#include <QtEndian>
#include <bit>

namespace shelvix::report {

namespace {

// Record opcodes, shared by both formats.
constexpr quint16 BeginOfFile = 0x0000;
constexpr quint16 EndOfFile = 0x0001;
constexpr quint16 Dimensions = 0x0006;
constexpr quint16 ColumnWidth = 0x0008;
constexpr quint16 NumberCell = 0x000E;
constexpr quint16 LabelCell = 0x000F;

constexpr quint16 LotusVersion = 0x0406;   // 1-2-3 Release 2
constexpr quint16 QuattroVersion = 0x5120; // Quattro Pro for DOS
constexpr quint8 DefaultFormat = 0xFF;     // the sheet's default format, protected
constexpr int MaxColumns = 256;

// Code page 437 from 0x80 up.
constexpr char16_t UpperHalf[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7, 0x00EA, 0x00EB, 0x00E8, 0x00EF,
    0x00EE, 0x00EC, 0x00C4, 0x00C5, 0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192, 0x00E1, 0x00ED, 0x00F3, 0x00FA,
    0x00F1, 0x00D1, 0x00AA, 0x00BA, 0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556, 0x2555, 0x2563, 0x2551, 0x2557,
    0x255D, 0x255C, 0x255B, 0x2510, 0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567, 0x2568, 0x2564, 0x2565, 0x2559,
    0x2558, 0x2552, 0x2553, 0x256B, 0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4, 0x03A6, 0x0398, 0x03A9, 0x03B4,
    0x221E, 0x03C6, 0x03B5, 0x2229, 0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,
};

// Low byte first, as every word in both formats is stored.
void putWord(QByteArray& bytes, quint16 value)
{
    bytes.append(static_cast<char>(value & 0xFF));
    bytes.append(static_cast<char>(value >> 8));
}

// The label prefix carries alignment. Left, and any value not listed, gives the apostrophe.
char prefix(TextAlignment alignment)
{
    switch (alignment) {
    case TextAlignment::Right:
        return '"';
    case TextAlignment::Center:
        return '^';
    case TextAlignment::Left:
        break;
    }
    return '\'';
}

} // namespace

// The column count is capped at MaxColumns, so begin never writes width records beyond the
// format's limit.
WorksheetDevice::WorksheetDevice(const QString& fileName, Flavour flavour, Micrometres pageWidth,
                                 const ExportOptions::Worksheet& options)
    : m_fileName(fileName), m_flavour(flavour), m_options(options),
      m_columns(qMin(MaxColumns, PageCellGrid::columnsFor(pageWidth, options.colSpacing))),
      m_grid(options.colSpacing, true), m_file(fileName)
{
}

int WorksheetDevice::maxRows() const
{
    // A row is a 16-bit word; Quattro Pro's readers take it as a signed one.
    return m_flavour == Flavour::Lotus ? 65536 : 32768;
}

QByteArray WorksheetDevice::toCodePage437(QStringView text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    // Printable ASCII passes through unchanged; control characters become spaces. Any other
    // character is looked up in the table, and one not found becomes '?'.
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= 0x20 && u < 0x7F) {
            bytes.append(static_cast<char>(u));
            continue;
        }
        char byte = '?';
        if (u < 0x20 || u == 0x7F)
            byte = ' ';
        else
            for (int i = 0; i < 128; ++i)
                if (UpperHalf[i] == u) {
                    // A match at table index i is stored as byte 0x80 + i.
                    byte = static_cast<char>(0x80 + i);
                    break;
                }
        bytes.append(byte);
    }
    return bytes;
}

QByteArray WorksheetDevice::record(quint16 opcode, const QByteArray& data) const
{
    QByteArray bytes;
    bytes.reserve(4 + data.size());
    putWord(bytes, opcode);
    // The length is the data's size as a 16-bit word.
    putWord(bytes, static_cast<quint16>(data.size()));
    bytes.append(data);
    return bytes;
}

QByteArray WorksheetDevice::dimensions() const
{
    QByteArray data;
    putWord(data, 0);
    putWord(data, 0);
    // The last column index is taken from the wider of the configured columns and the columns the
    // grid has used. For example, 8 and 5 give 7. qMax gives 0 when both are empty.
    putWord(data, static_cast<quint16>(qMax(0, qMax(m_columns, m_grid.columnCount()) - 1)));
    // Before any page, the grid has no rows and this writes 0.
    putWord(data, static_cast<quint16>(qMax(0, m_grid.rowCount() - 1)));
    return record(Dimensions, data);
}

QByteArray WorksheetDevice::cellRecord(const GridCell& cell) const
{
    QByteArray data;
    // A cell's data is a format byte, then the column word, then the row word, and then its value.
    data.append(static_cast<char>(DefaultFormat));
    putWord(data, static_cast<quint16>(cell.column));
    putWord(data, static_cast<quint16>(cell.row));
    if (cell.isNumber) {
        // The double goes in as its eight IEEE bytes in little-endian order.
        const quint64 bits = qToLittleEndian(std::bit_cast<quint64>(cell.number));
        data.append(reinterpret_cast<const char*>(&bits), sizeof bits);
        return record(NumberCell, data);
    }
    // Conversion gives one byte per character, so cutting the bytes to 240 cuts the text at 240
    // characters.
    const QByteArray text = toCodePage437(cell.text).left(MaxLabelLength);
    data.append(prefix(cell.alignment));
    // Quattro Pro keeps a label as a counted string, 1-2-3 as a string that a zero byte ends.
    if (m_flavour == Flavour::Quattro)
        data.append(static_cast<char>(text.size()));
    data.append(text);
    if (m_flavour == Flavour::Lotus)
        data.append('\0');
    return record(LabelCell, data);
}

void WorksheetDevice::write(const QByteArray& bytes)
{
    // A short write is treated as a failure, just like a failed open.
    if (m_file.write(bytes) != bytes.size())
        throw platform::WriteError::unableToWrite(m_fileName);
}

void WorksheetDevice::begin(int)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(m_fileName);
    QByteArray version;
    putWord(version, m_flavour == Flavour::Lotus ? LotusVersion : QuattroVersion);
    write(record(BeginOfFile, version));
    // The offset is taken before the placeholder is written, so finish can rewrite the record in
    // place.
    m_dimensionsAt = m_file.pos();
    write(dimensions());
    // Columns as wide as the spacing, in characters of a tenth of an inch.
    const int width = qBound(1, qRound(m_options.colSpacing / 2540.0), 240);
    for (int column = 0; column < m_columns; ++column) {
        QByteArray data;
        putWord(data, static_cast<quint16>(column));
        data.append(static_cast<char>(width));
        write(record(ColumnWidth, data));
    }
}

void WorksheetDevice::addPage(const Page& page)
{
    QByteArray bytes;
    for (const GridCell& cell : m_grid.place(page)) {
        // Cells are checked before anything of the page is written. When one cell is out of range,
        // none of the page's cells reach the file.
        if (cell.row >= maxRows())
            throw platform::AppError(
                QStringLiteral("%1 cannot hold more than %2 rows; export fewer pages")
                    .arg(m_fileName)
                    .arg(maxRows()));
        if (cell.column >= MaxColumns)
            throw platform::AppError(QStringLiteral("%1 cannot hold more than %2 columns")
                                         .arg(m_fileName)
                                         .arg(MaxColumns));
        bytes.append(cellRecord(cell));
    }
    // The whole page goes out in one write.
    write(bytes);
}

void WorksheetDevice::finish()
{
    // End of file is written first, so that seeking back to the dimensions leaves the file's tail
    // in place.
    write(record(EndOfFile, {}));
    if (!m_file.seek(m_dimensionsAt))
        throw platform::WriteError::unableToWrite(m_fileName);
    write(dimensions());
    // Until this commit succeeds, any earlier file under the name is left as it was.
    if (!m_file.commit())
        throw platform::WriteError::unableToWrite(m_fileName);
}

} // namespace shelvix::report
