#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"

#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

namespace shelvix::report {

// Writes a job to one PDF file, its fonts embedded and its content compressed. The file replaces
// any earlier one only when complete.
class PdfDevice : public PageSink
{
public:
    PdfDevice(const QString& fileName, const QString& title,
              const ExportOptions::Pdf& options = {});
    ~PdfDevice() override;

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;

private:
    QString m_fileName;
    QString m_title;
    ExportOptions::Pdf m_options;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace shelvix::report
