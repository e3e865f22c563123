#include "report/devices/XlsxDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/PageCellGrid.h"
#include "report/layout/Page.h"

#include <QFile>
#include <xlsxwriter.h>

namespace shelvix::report {

XlsxDevice::XlsxDevice(const QString& fileName, const ReportBand& detail,
                       const ExportOptions::Excel& options)
    : m_fileName(fileName), m_partName(fileName + QStringLiteral(".part")),
      m_elements(detail.elements), m_options(options)
{
}

XlsxDevice::~XlsxDevice()
{
    if (m_workbook) {
        workbook_close(m_workbook);
        QFile::remove(m_partName);
    }
}

void XlsxDevice::begin(int)
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(m_partName);
    m_workbook = workbook_new_opt(name.constData(), &options);
    if (!m_workbook)
        throw platform::WriteError::unableToWrite(m_fileName);
    m_sheet = workbook_add_worksheet(m_workbook, "Labels");
    lxw_format* bold = workbook_add_format(m_workbook);
    format_set_bold(bold);
    for (int i = 0; i < m_elements.size(); ++i) {
        const ReportElement& e = m_elements[i];
        const QString heading =
            e.kind == ElementKind::Caption || e.kind == ElementKind::Memo ? e.name : e.fieldName;
        worksheet_write_string(m_sheet, 0, static_cast<lxw_col_t>(i), heading.toUtf8().constData(),
                               bold);
        worksheet_set_column(m_sheet, static_cast<lxw_col_t>(i), static_cast<lxw_col_t>(i),
                             e.kind == ElementKind::Caption ? 6 : 16, nullptr);
    }
    m_row = 1;
}

bool XlsxDevice::looksNumeric(const QString& text, double& value)
{
    return PageCellGrid::looksNumeric(text, value);
}

void XlsxDevice::flushRow()
{
    if (m_record < 0)
        return;
    for (int i = 0; i < m_cells.size(); ++i) {
        const QString& cell = m_cells[i];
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
        if (object.record < 0 || object.element < 0 || object.element >= m_elements.size())
            continue;
        const ElementKind kind = m_elements[object.element].kind;
        const bool barcode = kind == ElementKind::Barcode;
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
            m_cells = QStringList(m_elements.size(), QString());
        }
        QString& text = m_cells[object.element];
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
    flushRow();
    const lxw_error result = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (result != LXW_NO_ERROR) {
        QFile::remove(m_partName);
        throw platform::WriteError::unableToWrite(m_fileName);
    }
    QFile::remove(m_fileName);
    if (!QFile::rename(m_partName, m_fileName)) {
        QFile::remove(m_partName);
        throw platform::WriteError::unableToWrite(m_fileName);
    }
}

} // namespace shelvix::report
