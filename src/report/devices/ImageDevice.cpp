/*
 * Turns each page into an encoded image file on the thread pool and writes the files in page order
 * on the caller's thread. addPage snapshots the page and starts its encoding. A deque of futures
 * keeps the page order, and writeOldest takes the front, waits for it and saves it. finish drains
 * the deque. A write failure cancels the job, which waits for work in flight and deletes every
 * file written. Page images come from a shared PageCanvases pool and are reused between pages.
 */
#include "report/devices/ImageDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/PageFileNames.h"
#include "report/layout/Page.h"
#include "report/layout/PageSnapshot.h"
#include "report/render/PagePainter.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>
#include <algorithm>
#include <cmath>

namespace shelvix::report {

ImageDevice::ImageDevice(const QString& fileName, ExportFormat format,
                         const ExportOptions::Graphic& options)
    : m_fileName(fileName), m_format(format), m_options(options),
      // One page drawing on each pool thread and one more ready to start: enough to keep every
      // core busy while the job lays out, and a handful of page images at most.
      m_maxPending(std::clamp(QThreadPool::globalInstance()->maxThreadCount() + 1, 2, 5))
{
}

ImageDevice::~ImageDevice()
{
    // A job that threw elsewhere: its pages in flight must not outlive the device.
    dropPending();
}

void ImageDevice::begin(int) {}

// Rounded to whole pixels and never below 1 in either direction, so even a zero-sized page gives a
// valid image.
QSize ImageDevice::pixelSize(const Page& page, double dpi)
{
    return QSize(qMax(1, static_cast<int>(std::lround(Units::toDots(page.width, dpi)))),
                 qMax(1, static_cast<int>(std::lround(Units::toDots(page.height, dpi)))));
}

void ImageDevice::draw(QImage& image, const Page& page, double dpi)
{
    // Stores the resolution in the image: 96 dpi is 96 / 0.0254 = 3779.5, rounded to 3780 dots per
    // metre.
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    // A reused canvas still holds the previous page, so it is cleared before drawing.
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::paint(painter, page, dpi);
    painter.end();
}

QImage ImageDevice::render(const Page& page, double dpi)
{
    QImage image(pixelSize(page, dpi), QImage::Format_RGB32);
    draw(image, page, dpi);
    return image;
}

QByteArray ImageDevice::encode(const Page& page, ExportFormat format,
                               const ExportOptions::Graphic& options, PageCanvases& canvases)
{
    QImage canvas = canvases.take(pixelSize(page, options.pixelsPerInch), QImage::Format_RGB32);
    draw(canvas, page, options.pixelsPerInch);
    QImage image = canvas;
    // Grey scale takes precedence over the palette, and JPEG is never reduced to a palette.
    if (options.grayScale)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    else if (options.eightBitColour && format != ExportFormat::Jpeg)
        image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);

    QByteArray contents;
    QBuffer buffer(&contents);
    buffer.open(QIODevice::WriteOnly);
    // Indexed by the format's value, so Png, Jpeg, Bmp and Tiff must map to entries 1 to 4.
    const char* formats[] = {"", "png", "jpeg", "bmp", "tiff"};
    QImageWriter writer(&buffer, formats[static_cast<int>(format)]);
    if (format == ExportFormat::Jpeg)
        writer.setQuality(90);
    else if (format == ExportFormat::Png)
        writer.setQuality(60); // zlib's level 3: pages 12 % larger, written far faster
    const bool written = writer.write(image);
    // Without a conversion, image shares the canvas's pixels. Releasing it first leaves the canvas
    // detached, which giveBack requires before it keeps the canvas for the next page.
    image = QImage();
    canvases.giveBack(std::move(canvas));
    return written ? contents : QByteArray();
}

void ImageDevice::addPage(const Page& page)
{
    PendingPage pending;
    pending.fileName = PageFileNames::forPage(m_fileName, page.number);
    pending.contents = QtConcurrent::run(
        [snapshot = PageSnapshot::of(page), format = m_format, options = m_options,
         canvases = m_canvases] { return encode(snapshot, format, options, *canvases); });
    m_pending.push_back(std::move(pending));
    // Write what is ready without waiting, then wait only while too many pages are in flight.
    while (!m_pending.empty() && m_pending.front().contents.isFinished())
        writeOldest();
    // When this returns, fewer than m_maxPending pages are pending, so a slow encoder or disk
    // makes the layout wait.
    while (static_cast<int>(m_pending.size()) >= m_maxPending)
        writeOldest();
}

void ImageDevice::finish()
{
    while (!m_pending.empty())
        writeOldest();
}

void ImageDevice::writeOldest()
{
    const QString name = m_pending.front().fileName;
    const QByteArray contents = m_pending.front().contents.result();
    // Popped before writing, so the cancel on failure neither waits for nor records this page. Its
    // uncommitted QSaveFile leaves nothing under its name.
    m_pending.pop_front();
    QSaveFile file(name);
    if (contents.isEmpty() || !file.open(QIODevice::WriteOnly) ||
        file.write(contents) != contents.size() || !file.commit()) {
        cancel();
        throw platform::WriteError::unableToWrite(name);
    }
    m_written << name;
}

void ImageDevice::cancel()
{
    dropPending();
    removeWritten();
}

void ImageDevice::dropPending()
{
    for (PendingPage& pending : m_pending)
        pending.contents.waitForFinished();
    m_pending.clear();
}

void ImageDevice::removeWritten()
{
    for (const QString& name : std::as_const(m_written))
        QFile::remove(name);
    m_written.clear();
}

} // namespace shelvix::report
