/*
 * Keeps the export's workbook under a part name while it is written, and moves it to its real name
 * only after the library has closed it without error.
 */
#include "report/devices/XlsxWorkbookFile.h"

#include "platform/errors/AppError.h"

#include <QFile>
#include <xlsxwriter.h>

namespace shelvix::report {

XlsxWorkbookFile::XlsxWorkbookFile(const QString& fileName)
    : m_fileName(fileName), m_partName(fileName + QStringLiteral(".part"))
{
}

XlsxWorkbookFile::~XlsxWorkbookFile()
{
    // commit() clears the pointer, so a workbook still held here was never committed.
    if (m_workbook) {
        workbook_close(m_workbook);
        QFile::remove(m_partName);
    }
}

lxw_workbook* XlsxWorkbookFile::open()
{
    lxw_workbook_options options{};
    options.constant_memory = LXW_TRUE;
    const QByteArray name = QFile::encodeName(m_partName);
    m_workbook = workbook_new_opt(name.constData(), &options);
    if (!m_workbook)
        throw platform::WriteError::unableToWrite(m_fileName);
    return m_workbook;
}

void XlsxWorkbookFile::commit()
{
    const lxw_error result = workbook_close(m_workbook);
    m_workbook = nullptr;
    if (result != LXW_NO_ERROR) {
        QFile::remove(m_partName);
        throw platform::WriteError::unableToWrite(m_fileName);
    }
    // QFile::rename does not replace an existing file, so the earlier file is removed first.
    QFile::remove(m_fileName);
    if (!QFile::rename(m_partName, m_fileName)) {
        QFile::remove(m_partName);
        throw platform::WriteError::unableToWrite(m_fileName);
    }
}

} // namespace shelvix::report
