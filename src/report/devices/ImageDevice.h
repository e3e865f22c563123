#pragma once

#include "report/devices/ExportFormat.h"
#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"

#include <QImage>
#include <QStringList>

namespace shelvix::report {

// Writes each page of a job as an image file (PNG, JPEG, BMP or TIFF) at the chosen resolution;
// a job of several pages writes name.png, name-2.png, ...
class ImageDevice : public PageSink
{
public:
    ImageDevice(const QString& fileName, ExportFormat format,
                const ExportOptions::Graphic& options = {});

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override {}
    void cancel() override;

    // A page drawn on a white image at the resolution (no palette reduction).
    static QImage render(const Page& page, double dpi);

private:
    QString m_fileName;
    ExportFormat m_format;
    ExportOptions::Graphic m_options;
    QStringList m_written; // the page files written so far
};

} // namespace shelvix::report
