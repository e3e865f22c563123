/*
 * Streams the texts of each page into one worksheet named "Labels". PageCellGrid places a page's
 * texts in cells, and each cell is written as a number or a string into the workbook that
 * XlsxWorkbookFile holds as a part file. begin() must run first, because it opens the workbook and
 * makes the sheet that addPage() writes to. finish() puts the file in place.
 */
#include "report/devices/XlsxGridDevice.h"

#include "platform/errors/AppError.h"

#include <QFile>
#include <xlsxwriter.h>

namespace shelvix::report {

namespace {

// These are Excel's own limits for the rows and columns of a sheet and for the characters in one
// cell.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
constexpr int MaxCellText = 32767;

} // namespace

XlsxGridDevice::XlsxGridDevice(const QString& fileName, Micrometres pageWidth,
                               const ExportOptions::Excel& options)
    : m_fileName(fileName), m_file(fileName), m_options(options),
      m_columns(PageCellGrid::columnsFor(pageWidth, options.colSpacing)),
      m_grid(options.colSpacing, options.autoConvertToNumber)
{
}

XlsxGridDevice::~XlsxGridDevice() = default;

void XlsxGridDevice::begin(int)
{
    lxw_workbook* workbook = m_file.open();
    m_sheet = workbook_add_worksheet(workbook, "Labels");
    // Columns as wide as the spacing: Excel's width unit is about 1.9 mm at its default font.
    const double width = qMax(1.0, m_options.colSpacing / 1905.0);
    // Every column up to the grid's count, or up to Excel's last column, gets the same width; a
    // spacing of 3810 µm gives columns 2.0 units wide.
    worksheet_set_column(m_sheet, 0, static_cast<lxw_col_t>(qMin(m_columns, MaxColumns) - 1), width,
                         nullptr);
}

void XlsxGridDevice::addPage(const Page& page)
{
    const std::vector<GridCell> cells = m_grid.place(page);
    const std::vector<Micrometres>& heights = m_grid.lineHeights();
    // This holds the row last given its height on this page, so each row is sized only once.
    int sizedRow = -1;
    for (const GridCell& cell : cells) {
        if (cell.row >= MaxRows || cell.column >= MaxColumns)
            throw platform::AppError(
                QStringLiteral("%1 cannot hold the job: it needs more than %2 rows or %3 columns")
                    .arg(m_fileName)
                    .arg(MaxRows)
                    .arg(MaxColumns));
        const auto row = static_cast<lxw_row_t>(cell.row);
        // Rows are written once, in order: a row's height goes before its first cell.
        if (m_options.rowSizing && cell.row != sizedRow) {
            sizedRow = cell.row;
            // The grid keeps line heights for the last page only, indexed from that page's first
            // row.
            const Micrometres height = heights[cell.row - m_grid.firstRowOfLastPage()];
            worksheet_set_row(m_sheet, row, Units::toPoints(height), nullptr);
        }
        const auto column = static_cast<lxw_col_t>(cell.column);
        if (cell.isNumber)
            worksheet_write_number(m_sheet, row, column, cell.number, nullptr);
        else
            worksheet_write_string(m_sheet, row, column,
                                   cell.text.left(MaxCellText).toUtf8().constData(), nullptr);
    }
}

void XlsxGridDevice::finish()
{
    m_file.commit();
}

} // namespace shelvix::report
