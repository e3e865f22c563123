#pragma once

#include "report/layout/Page.h"

#include <QString>
#include <vector>

namespace shelvix::report {

// One cell of a worksheet export.
struct GridCell
{
    int row = 0;
    int column = 0;
    QString text;
    bool isNumber = false;
    double number = 0;
    TextAlignment alignment = TextAlignment::Left;
};

// Places the texts of a job's pages in the cells of one worksheet, for the Lotus, Quattro and
// Excel page-grid exports. A text's column is its left edge divided by the column spacing; its
// row is its line on the page: the texts of a page that share a top edge share a row, lines in
// order from the top, each page's rows after the previous page's. A barcode is one cell holding
// its data (its digits under the bars are not cells of their own); a ticked check box is an "X"
// in the cell of its box, an unticked one no cell. Lines, shapes and pictures have no cells. A
// text whose cell is taken goes to the next free cell to its right, so nothing is lost.
class PageCellGrid
{
public:
    // convertNumbers: texts that read as plain numbers become number cells (codes stay texts).
    PageCellGrid(Micrometres colSpacing, bool convertNumbers);

    // The cells of the next page, in row order and within a row in column order.
    std::vector<GridCell> place(const Page& page);
    // The height of each line of the last page placed, from its first row.
    const std::vector<Micrometres>& lineHeights() const { return m_lineHeights; }
    int firstRowOfLastPage() const { return m_firstRow; }

    // Rows and columns used so far (one past the last).
    int rowCount() const { return m_nextRow; }
    int columnCount() const { return m_columns; }

    // The columns a page of the width reaches at the spacing.
    static int columnsFor(Micrometres pageWidth, Micrometres colSpacing);

    // Whether a text goes into a sheet as a number: a plain decimal that reads back unchanged and
    // is not a code (no leading zero, fewer than 12 digits).
    static bool looksNumeric(const QString& text, double& value);

private:
    Micrometres m_colSpacing;
    bool m_convertNumbers;
    int m_nextRow = 0;
    int m_firstRow = 0;
    int m_columns = 0;
    std::vector<Micrometres> m_lineHeights;
};

} // namespace shelvix::report
