#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"

#include <QSaveFile>

namespace shelvix::report {

// Writes a job as plain text for dot-matrix printers: each page is a grid of characters at the
// chosen pitch (10 characters and 6 lines an inch by default), each text placed at its position
// in its box's alignment; a form feed ends each page unless the paper is continuous. Only texts
// are printed: bars, lines, shapes and pictures are not; a barcode's digits are, and a ticked
// check box is an "X" at the middle of its box. When the Port setting names a printer queue, the
// finished file also goes to that queue as a raw job (RawPrintQueue), titled with the job's name.
class TextDevice : public PageSink
{
public:
    TextDevice(const QString& fileName, const ExportOptions::DotMatrix& options = {},
               const QString& title = {});

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;

    // The lines of one page, without trailing blanks.
    static QStringList pageLines(const Page& page, const ExportOptions::DotMatrix& options);

private:
    QString m_fileName;
    ExportOptions::DotMatrix m_options;
    QString m_title;
    QSaveFile m_file;
};

} // namespace shelvix::report
