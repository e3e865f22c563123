#pragma once

#include "report/devices/PageSink.h"
#include "report/printer/PrinterCalibration.h"

#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace shelvix::report {

class PdfDevice;

// Sends a job to a printer queue. The one page painter draws the pages, on the whole paper so
// they land where the layout puts them, into a PDF spool file; the spool goes to the queue
// through the print spooler's lp only once the job is complete, with its copies and title. So a
// job cancelled halfway leaves nothing in the queue, and the printer never prints half a job.
// The printer's calibration moves and scales every page as it is drawn into the spool, so the
// labels land where the layout puts them on that printer's paper.
class PrinterDevice : public PageSink
{
public:
    PrinterDevice(const QString& printerName, int copies, const QString& jobTitle,
                  const PrinterCalibration& calibration = {});
    ~PrinterDevice() override;

    void begin(int pageCount) override;
    void prepare(Page& page) override;
    void addPage(const Page& page) override;
    // Hands the spool to the queue; throws AppError when the spooler refuses it.
    void finish() override;
    void cancel() override;

private:
    QString m_printerName;
    int m_copies;
    QString m_title;
    PrinterCalibration m_calibration;
    QTemporaryDir m_spool;
    std::unique_ptr<PdfDevice> m_pdf;
};

} // namespace shelvix::report
