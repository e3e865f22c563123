#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/layout/PictureStore.h"
#include "report/render/TextShaper.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QSaveFile>
#include <memory>

namespace shelvix::report {

// Writes a job to one PDF file, its fonts embedded and its content compressed. With ScaleImages
// on, a raster picture finer than the options' pixels per inch at the size it is drawn is
// embedded scaled down to that resolution (never up), once for each size it is drawn at. The
// file replaces any earlier one only when complete. The fonts it draws with are let go by the
// end of finish() or cancel(), on the thread that drew the pages.
class PdfDevice : public PageSink
{
public:
    PdfDevice(const QString& fileName, const QString& title,
              const ExportOptions::Pdf& options = {});
    ~PdfDevice() override;

    void begin(int pageCount) override;
    void prepare(Page& page) override;
    void addPage(const Page& page) override;
    void finish() override;
    void cancel() override;

    // The size in pixels a picture of the given size is embedded at in a box (micrometres) at
    // the resolution: the picture's own size, or less where it is finer than the resolution.
    static QSize embeddedSize(QSize picture, const QRect& box, int pixelsPerInch);

    // A transform of every page, on the page's micrometres (a printer's calibration, which the
    // printer device's spool takes and no export does); set before the first page.
    void setPageTransform(const QTransform& micrometres) { m_transform = micrometres; }

private:
    QImage scaledPicture(const PagePicture& picture, const QRect& box);

    QString m_fileName;
    QString m_title;
    ExportOptions::Pdf m_options;
    QSaveFile m_file;
    std::unique_ptr<QPdfWriter> m_writer;
    QPainter m_painter;
    QTransform m_transform;
    int m_pages = 0;
    TextShaper m_shaper; // used by prepare(), on the thread that lays the job out
    // Scaled pictures by the picture's image and the embedded size.
    QHash<QPair<qint64, QSize>, QImage> m_scaled;
};

} // namespace shelvix::report
