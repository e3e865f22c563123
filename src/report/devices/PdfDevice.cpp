/*
 * Writes laid-out pages into one PDF through QPdfWriter on a QSaveFile. begin opens the temporary
 * file and sets up the writer, prepare shapes each page's texts ahead of time on the layout
 * thread, and addPage sizes the PDF page and paints it with PagePainter at 1200 dots per inch.
 * finish ends the painter and commits the file. Calls come in that order: begin first, then finish
 * or cancel last; the destructor runs cancel.
 */
#include "report/devices/PdfDevice.h"

#include "platform/errors/AppError.h"
#include "report/layout/Page.h"
#include "report/render/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <cmath>

namespace shelvix::report {

namespace {

// Resolution of the PDF's content stream: fine enough for bars of 0.33 mm to keep their widths.
constexpr int PdfResolution = 1200;

// The paper upright; the page layout's orientation turns it across for a page wider than high
// (a size given across would be turned once more, and the page cut at its height).
QPageSize pageSize(const Page& page)
{
    // Example: a page of 297000 × 210000 µm gives 210 × 297 mm and the A4 id, and addPage turns it
    // landscape; a size that matches no standard one stays custom.
    const double width = Units::toMillimetres(page.width);
    const double height = Units::toMillimetres(page.height);
    const QSizeF millimetres(qMin(width, height), qMax(width, height));
    const QPageSize::PageSizeId id =
        QPageSize::id(millimetres, QPageSize::Millimeter, QPageSize::FuzzyOrientationMatch);
    return id != QPageSize::Custom ? QPageSize(id) : QPageSize(millimetres, QPageSize::Millimeter);
}

} // namespace

QSize PdfDevice::embeddedSize(QSize picture, const QRect& box, int pixelsPerInch)
{
    // A resolution below 1 counts as 1. Example: a 50800 µm (2 inch) box at 300 ppi holds 600
    // dots, so a 2400-pixel-wide picture is embedded 600 wide and a 400-pixel one stays 400.
    const double ppi = qMax(1, pixelsPerInch);
    const int width = qMax(1, static_cast<int>(std::ceil(Units::toDots(box.width(), ppi))));
    const int height = qMax(1, static_cast<int>(std::ceil(Units::toDots(box.height(), ppi))));
    return QSize(qMin(picture.width(), width), qMin(picture.height(), height));
}

QImage PdfDevice::scaledPicture(const PagePicture& picture, const QRect& box)
{
    const QSize size = embeddedSize(picture.image.size(), box, m_options.pixelsPerInch);
    // A picture no finer than the resolution goes in as it is, without caching.
    if (size == picture.image.size())
        return picture.image;
    // The key is the image's cache key and the target size, so the same image drawn at the same
    // size on many pages is scaled only once.
    const QPair<qint64, QSize> key(picture.image.cacheKey(), size);
    if (auto found = m_scaled.constFind(key); found != m_scaled.constEnd())
        return *found;
    QImage scaled = picture.image.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    m_scaled.insert(key, scaled);
    return scaled;
}

PdfDevice::PdfDevice(const QString& fileName, const QString& title,
                     const ExportOptions::Pdf& options)
    : m_fileName(fileName), m_title(title), m_options(options), m_file(fileName),
      m_shaper(PdfResolution)
{
}

void PdfDevice::prepare(Page& page)
{
    page.shapedTexts = m_shaper.shape(page);
}

PdfDevice::~PdfDevice()
{
    // After finish the painter is ended and commit has closed the file, so this only undoes an
    // unfinished job.
    cancel();
}

void PdfDevice::cancel()
{
    if (m_painter.isActive())
        m_painter.end();
    m_writer.reset();
    if (m_file.isOpen())
        m_file.cancelWriting();
}

void PdfDevice::begin(int)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(m_fileName);
    m_writer = std::make_unique<QPdfWriter>(&m_file);
    m_writer->setResolution(PdfResolution);
    m_writer->setTitle(m_title);
    m_writer->setCreator(QStringLiteral("Shelvix"));
    m_writer->setPageMargins(QMarginsF(0, 0, 0, 0));
}

void PdfDevice::addPage(const Page& page)
{
    const QPageSize size = pageSize(page);
    const QPageLayout::Orientation orientation =
        page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait;
    // The first page's layout must be set before the painter begins, because begin starts the
    // PDF's first page.
    if (m_pages == 0) {
        m_writer->setPageLayout(
            QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        if (!m_painter.begin(m_writer.get()))
            throw platform::WriteError::unableToWrite(m_fileName);
    } else {
        // Later pages change the layout only when their size in points differs from the current
        // one; newPage then opens a page with that layout.
        if (m_writer->pageLayout().fullRectPoints().size() !=
            QPageLayout(size, orientation, {}).fullRectPoints().size())
            m_writer->setPageLayout(
                QPageLayout(size, orientation, QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        m_writer->newPage();
    }
    if (!m_transform.isIdentity()) {
        // The painter works in the PDF's dots: the transform moves there and back around it.
        const double dots = PdfResolution / Units::MicrometresPerInch;
        // Qt applies the left factor first: a point in dots is scaled to micrometres, moved by the
        // calibration, and scaled back to dots.
        m_painter.setWorldTransform(QTransform::fromScale(1 / dots, 1 / dots) * m_transform *
                                    QTransform::fromScale(dots, dots));
    }
    PagePainter::RasterPicture raster;
    // This stays empty without ScaleImages, so PagePainter gets no scaler.
    if (m_options.scaleImages)
        raster = [this](const PagePicture& picture, const QRect& box) {
            return scaledPicture(picture, box);
        };
    PagePainter::paint(m_painter, page, PdfResolution, raster);
    ++m_pages;
}

void PdfDevice::finish()
{
    // A job with no pages is an error, never an empty PDF.
    if (m_pages == 0)
        throw platform::WriteError::unableToWrite(m_fileName);
    m_painter.end();
    m_writer.reset();
    if (!m_file.commit())
        throw platform::WriteError::unableToWrite(m_fileName);
}

} // namespace shelvix::report
