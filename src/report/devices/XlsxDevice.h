#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/model/ReportBand.h"

#include <QString>
#include <QStringList>

struct lxw_workbook;
struct lxw_worksheet;

namespace shelvix::report {

// Writes a job as an Excel workbook with one sheet: a heading row naming the detail band's
// elements, then one row per label with each element's text in its column (a barcode's column
// holds its data). Rows are written as they come, so a long job does not fill the memory.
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

private:
    void flushRow();

    QString m_fileName;
    QString m_partName;
    QList<ReportElement> m_elements;
    ExportOptions::Excel m_options;
    lxw_workbook* m_workbook = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    quint32 m_row = 0;
    qint64 m_record = -1;
    int m_copy = 0; // the copy of the current label's row
    QStringList m_cells;
};

} // namespace shelvix::report
