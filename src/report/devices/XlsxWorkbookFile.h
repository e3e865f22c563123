#pragma once

#include <QString>

struct lxw_workbook;

namespace shelvix::report {

// The workbook file of an Excel export: written as "NAME.part" and put in place under NAME by
// commit(), so a failed or cancelled export leaves no half file and an earlier file stays until
// the new one is whole. Destroyed before commit(), it closes the workbook and removes the part.
// It owns libxlsxwriter's workbook, so it is neither copied nor moved.
class XlsxWorkbookFile
{
public:
    explicit XlsxWorkbookFile(const QString& fileName);
    ~XlsxWorkbookFile();
    XlsxWorkbookFile(const XlsxWorkbookFile&) = delete;
    XlsxWorkbookFile& operator=(const XlsxWorkbookFile&) = delete;

    // Starts the workbook (rows are written in order, in constant memory); throws the export's
    // "Unable to write" error when the part cannot be made.
    lxw_workbook* open();
    // Completes the workbook and replaces NAME with it; throws when either fails.
    void commit();

private:
    QString m_fileName;
    QString m_partName;
    lxw_workbook* m_workbook = nullptr;
};

} // namespace shelvix::report
