#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageCellGrid.h"
#include "report/devices/PageSink.h"
#include "report/devices/XlsxWorkbookFile.h"

struct lxw_worksheet;

namespace shelvix::report {

// Writes a job as an Excel workbook in the page-grid form: every text of the pages in the cell
// PageCellGrid gives it (columns by the column spacing, rows by the lines of the page), numbers as
// numbers when AutoConvertToNumber is on (codes always keep every digit), rows at the default
// height unless RowSizing asks for each line's height. Rows are written as pages come, so a long
// job does not fill the memory; the file replaces any earlier one only when complete.
class XlsxGridDevice : public PageSink
{
public:
    XlsxGridDevice(const QString& fileName, Micrometres pageWidth,
                   const ExportOptions::Excel& options = {});
    ~XlsxGridDevice() override;

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;

private:
    QString m_fileName;
    XlsxWorkbookFile m_file;
    ExportOptions::Excel m_options;
    int m_columns;
    PageCellGrid m_grid;
    lxw_worksheet* m_sheet = nullptr;
};

} // namespace shelvix::report
