/*
 * Exports the detail band through libxlsxwriter. Each band element whose kind has a workbook width
 * gets a column, the first row holds bold headings, and each copy of each record gets one row
 * after that. The constructor maps element indexes to columns. addPage gathers page objects into
 * the pending row's cells and starts a new row whenever the record or copy changes. flushRow
 * writes the pending row, as numbers where the option allows and the text looks numeric. finish
 * flushes the last row and commits the workbook.
 */
#include "report/devices/XlsxDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/PageCellGrid.h"
#include "report/layout/Page.h"

#include <QFile>
#include <xlsxwriter.h>

namespace shelvix::report {

XlsxDevice::XlsxDevice(const QString& fileName, const ReportBand& detail,
                       const ExportOptions::Excel& options)
    : m_file(fileName), m_options(options)
{
    // Elements whose labels hold a text to put in a cell each get a column.
    for (const ReportElement& e : detail.elements) {
        const bool hasCell = e.kindInfo().workbookWidth > 0;
        // Elements without a cell map to -1, so addPage can skip them by index.
        m_columnOf.append(hasCell ? static_cast<int>(m_columns.size()) : -1);
        if (hasCell)
            m_columns.append(e);
    }
}

QStringList XlsxDevice::headings(const QList<ReportElement>& columns)
{
    QStringList headings;
    for (const ReportElement& e : columns) {
        // A heading is the caption's first line for kinds with captions, otherwise the field name,
        // and the element's name when that is empty.
        QString heading = e.kindInfo().hasCaption
                              ? e.caption.section(QLatin1Char('\n'), 0, 0).trimmed()
                              : e.fieldName.trimmed();
        if (heading.isEmpty())
            heading = e.name;
        // Repeated headings are numbered: a second "Price" becomes "Price 2" and a third "Price
        // 3".
        if (headings.contains(heading)) {
            int number = 2;
            while (headings.contains(QStringLiteral("%1 %2").arg(heading).arg(number)))
                ++number;
            heading = QStringLiteral("%1 %2").arg(heading).arg(number);
        }
        headings.append(heading);
    }
    return headings;
}

XlsxDevice::~XlsxDevice() = default;

void XlsxDevice::begin(int)
{
    // The workbook comes from m_file's open, and everything below writes into its one sheet.
    lxw_workbook* workbook = m_file.open();
    m_sheet = workbook_add_worksheet(workbook, "Labels");
    lxw_format* bold = workbook_add_format(workbook);
    format_set_bold(bold);
    const QStringList heading = headings(m_columns);
    for (int i = 0; i < m_columns.size(); ++i) {
        const auto column = static_cast<lxw_col_t>(i);
        worksheet_write_string(m_sheet, 0, column, heading[i].toUtf8().constData(), bold);
        worksheet_set_column(m_sheet, column, column, m_columns[i].kindInfo().workbookWidth,
                             nullptr);
    }
    // Data rows start below the heading row 0.
    m_row = 1;
}

bool XlsxDevice::looksNumeric(const QString& text, double& value)
{
    return PageCellGrid::looksNumeric(text, value);
}

void XlsxDevice::flushRow()
{
    // A negative m_record means no row is pending, so a job with no cell objects writes no data
    // rows.
    if (m_record < 0)
        return;
    for (int i = 0; i < m_cells.size(); ++i) {
        const QString& cell = m_cells[i];
        // Empty cells are left blank rather than written as empty strings.
        if (cell.isEmpty())
            continue;
        double number = 0;
        if (m_options.autoConvertToNumber && looksNumeric(cell, number))
            worksheet_write_number(m_sheet, m_row, static_cast<lxw_col_t>(i), number, nullptr);
        else
            worksheet_write_string(m_sheet, m_row, static_cast<lxw_col_t>(i),
                                   cell.toUtf8().constData(), nullptr);
    }
    ++m_row;
    m_record = -1;
}

void XlsxDevice::addPage(const Page& page)
{
    for (const DrawObject& object : page.objects) {
        // Objects without a record or element, or whose element has no column, are skipped.
        if (object.record < 0 || object.element < 0 || object.element >= m_columnOf.size() ||
            m_columnOf[object.element] < 0)
            continue;
        const int column = m_columnOf[object.element];
        const bool barcode = m_columns[column].kindInfo().isBarcode;
        // A barcode column takes the barcode object, not its digits drawn as text. Other columns
        // take text objects, and check marks fill any column.
        const bool cell = (object.kind == DrawObject::Kind::Text && !barcode) ||
                          (object.kind == DrawObject::Kind::Barcode && barcode) ||
                          object.kind == DrawObject::Kind::CheckMark;
        if (!cell)
            continue;
        // Each copy of a label (copies of each label) gets a row of its own.
        if (object.record != m_record || object.copy != m_copy) {
            flushRow();
            m_record = object.record;
            m_copy = object.copy;
            m_cells = QStringList(m_columns.size(), QString());
        }
        QString& text = m_cells[column];
        if (object.kind == DrawObject::Kind::CheckMark)
            text = QStringLiteral("X"); // a ticked check box
        else if (text.isEmpty())
            text = object.text;
        else
            text += QLatin1Char(' ') + object.text; // the next line of a wrapped text
    }
}

void XlsxDevice::finish()
{
    // The last row stays pending until here, so it has to be flushed before commit.
    flushRow();
    m_file.commit();
}

} // namespace shelvix::report
