#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageCellGrid.h"
#include "report/devices/PageSink.h"

#include <QSaveFile>

namespace shelvix::report {

// Writes a job as a Lotus 1-2-3 (.wk1) or Quattro Pro (.wq1) worksheet: the records begin of
// file, dimensions, column widths, a label or number cell for each text of the pages placed by
// PageCellGrid, and end of file. Labels are in code page 437, the worksheets' own character set
// (other characters become '?'), cut to 240 characters, the longest label the formats hold; a
// label keeps its text's alignment. Cells are written as pages come; the dimensions are filled
// in at the end, and the file replaces any earlier one only when complete. A job that needs more
// rows than a cell address holds (65,536 in 1-2-3, 32,768 in Quattro Pro) or more than 256
// columns is an error, not a cut sheet.
class WorksheetDevice : public PageSink
{
public:
    enum class Flavour
    {
        Lotus,
        Quattro
    };

    WorksheetDevice(const QString& fileName, Flavour flavour, Micrometres pageWidth,
                    const ExportOptions::Worksheet& options = {});

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;

    static constexpr int MaxLabelLength = 240;

    // Text in code page 437, '?' for what it cannot hold.
    static QByteArray toCodePage437(QStringView text);

private:
    void write(const QByteArray& bytes);
    QByteArray record(quint16 opcode, const QByteArray& data) const;
    QByteArray cellRecord(const GridCell& cell) const;
    QByteArray dimensions() const;
    int maxRows() const;

    QString m_fileName;
    Flavour m_flavour;
    ExportOptions::Worksheet m_options;
    int m_columns;
    PageCellGrid m_grid;
    QSaveFile m_file;
    qint64 m_dimensionsAt = 0;
};

} // namespace shelvix::report
