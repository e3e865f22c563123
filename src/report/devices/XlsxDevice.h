#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/devices/XlsxWorkbookFile.h"
#include "report/model/ReportBand.h"

#include <QString>
#include <QStringList>

struct lxw_worksheet;

namespace shelvix::report {

// Writes a job as an Excel workbook with one sheet in the one-label-a-row form: a heading row,
// then one row per label (per copy of a label) with each element's text in its column. The detail
// band's texts, barcodes and check boxes have columns, in the band's order: a barcode's column
// holds its data, a ticked check box's an "X". Rows are written as they come, so a long job does
// not fill the memory.
class XlsxDevice : public PageSink
{
public:
    XlsxDevice(const QString& fileName, const ReportBand& detail,
               const ExportOptions::Excel& options = {});
    ~XlsxDevice() override;

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;

    // Whether a text goes into the sheet as a number (PageCellGrid::looksNumeric).
    static bool looksNumeric(const QString& text, double& value);

    // The heading of each column: the field an element shows, or the text of a caption or memo
    // (its first line); the element's name when it has neither. A heading that came before gets
    // a number ("SCANCODE 2"), so every column's heading is its own.
    static QStringList headings(const QList<ReportElement>& columns);

private:
    void flushRow();

    XlsxWorkbookFile m_file;
    QList<ReportElement> m_columns;
    QList<int> m_columnOf; // the column of each element of the band, -1 for none
    ExportOptions::Excel m_options;
    lxw_worksheet* m_sheet = nullptr;
    quint32 m_row = 0;
    qint64 m_record = -1;
    int m_copy = 0; // the copy of the current label's row
    QStringList m_cells;
};

} // namespace shelvix::report
