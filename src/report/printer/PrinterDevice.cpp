/*
 * Prints by drawing the job into a PDF in a temporary spool folder and handing that file to lp.
 * begin() must come first: it creates the PdfDevice with the calibration's transform, and
 * prepare() and addPage() then pass each page to it. finish() completes and releases the PDF, then
 * runs lp with the printer, copies and title. cancel() drops the PdfDevice without finishing it.
 */
#include "report/printer/PrinterDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/PdfDevice.h"

#include <QProcess>

namespace shelvix::report {

namespace {

constexpr int SubmitTimeoutMs = 60000;

} // namespace

PrinterDevice::PrinterDevice(const QString& printerName, int copies, const QString& jobTitle,
                             const PrinterCalibration& calibration)
    : m_printerName(printerName), m_copies(qMax(1, copies)), m_title(jobTitle),
      m_calibration(calibration)
{
}

PrinterDevice::~PrinterDevice() = default;

void PrinterDevice::begin(int pageCount)
{
    // The temporary folder may fail to be created; the job is then refused before any page is
    // drawn.
    if (!m_spool.isValid())
        throw platform::AppError(QStringLiteral("Unable to print to %1").arg(m_printerName));
    m_pdf = std::make_unique<PdfDevice>(m_spool.filePath(QStringLiteral("job.pdf")), m_title);
    m_pdf->setPageTransform(m_calibration.transform());
    m_pdf->begin(pageCount);
}

void PrinterDevice::prepare(Page& page)
{
    m_pdf->prepare(page);
}

void PrinterDevice::addPage(const Page& page)
{
    m_pdf->addPage(page);
}

void PrinterDevice::cancel()
{
    m_pdf.reset(); // the spool file is never completed, and nothing reaches the queue
}

void PrinterDevice::finish()
{
    m_pdf->finish();
    m_pdf.reset();
    // The arguments go to lp as they are, never through a shell.
    QProcess lp;
    lp.setProcessChannelMode(QProcess::MergedChannels);
    // The "--" ends lp's options, so a spool path that starts with a dash is still taken as the
    // file.
    lp.start(QStringLiteral("lp"),
             {QStringLiteral("-d"), m_printerName, QStringLiteral("-n"), QString::number(m_copies),
              QStringLiteral("-t"), m_title, QStringLiteral("--"),
              m_spool.filePath(QStringLiteral("job.pdf"))});
    // Waits at most 60 s; if lp cannot start or does not finish in time, ran is false and the
    // reason comes from errorString instead of lp's output.
    const bool ran = lp.waitForFinished(SubmitTimeoutMs);
    if (!ran || lp.exitStatus() != QProcess::NormalExit || lp.exitCode() != 0) {
        // With merged channels, lp's standard output and error together carry the spooler's own
        // message.
        const QString why = ran ? QString::fromLocal8Bit(lp.readAll()).trimmed() : lp.errorString();
        throw platform::AppError(
            QStringLiteral("Unable to print to %1: %2").arg(m_printerName, why));
    }
}

} // namespace shelvix::report
