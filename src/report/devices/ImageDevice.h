#pragma once

#include "report/devices/ExportFormat.h"
#include "report/devices/ExportOptions.h"
#include "report/devices/PageCanvases.h"
#include "report/devices/PageSink.h"

#include <QByteArray>
#include <QFuture>
#include <QImage>
#include <QStringList>
#include <deque>
#include <memory>

namespace shelvix::report {

// Writes each page of a job as an image file (PNG, JPEG, BMP or TIFF) at the chosen resolution;
// a job of several pages writes name.png, name-2.png, ...
//
// Drawing and compressing a page at print resolution costs far more than laying it out, so each
// page is drawn and encoded on the thread pool (from its own copy, see PageSnapshot) while the job
// lays out the next ones. The job's thread writes the encoded files in page order; at most a few
// pages are in flight, so memory stays bounded however long the job. A job that fails or is
// cancelled waits for its pages in flight and leaves none of its files.
class ImageDevice : public PageSink
{
public:
    ImageDevice(const QString& fileName, ExportFormat format,
                const ExportOptions::Graphic& options = {});
    ~ImageDevice() override;

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;
    void cancel() override;

    // A page drawn on a white image at the resolution (no palette reduction).
    static QImage render(const Page& page, double dpi);
    // A page's file contents in the format with the options, drawn on an image from canvases;
    // empty when it cannot be encoded.
    static QByteArray encode(const Page& page, ExportFormat format,
                             const ExportOptions::Graphic& options, PageCanvases& canvases);

private:
    static QSize pixelSize(const Page& page, double dpi);
    // Clears the image to white and draws the page on it.
    static void draw(QImage& image, const Page& page, double dpi);

    struct PendingPage
    {
        QString fileName;
        QFuture<QByteArray> contents;
    };

    // Writes the oldest pending page (waiting for it); on an error drops the job's files.
    void writeOldest();
    void dropPending();
    void removeWritten();

    QString m_fileName;
    ExportFormat m_format;
    ExportOptions::Graphic m_options;
    std::deque<PendingPage> m_pending; // in page order
    int m_maxPending;
    std::shared_ptr<PageCanvases> m_canvases = std::make_shared<PageCanvases>();
    QStringList m_written; // the page files written so far
};

} // namespace shelvix::report
