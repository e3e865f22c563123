#include "report/devices/ImageDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/PageFileNames.h"
#include "report/layout/Page.h"
#include "report/render/PagePainter.h"

#include <QFile>
#include <QImageWriter>
#include <QPainter>
#include <QSaveFile>
#include <cmath>

namespace shelvix::report {

ImageDevice::ImageDevice(const QString& fileName, ExportFormat format,
                         const ExportOptions::Graphic& options)
    : m_fileName(fileName), m_format(format), m_options(options)
{
}

void ImageDevice::begin(int) {}

QImage ImageDevice::render(const Page& page, double dpi)
{
    const int width = qMax(1, static_cast<int>(std::lround(Units::toDots(page.width, dpi))));
    const int height = qMax(1, static_cast<int>(std::lround(Units::toDots(page.height, dpi))));
    QImage image(width, height, QImage::Format_RGB32);
    const int dotsPerMetre = static_cast<int>(std::lround(dpi / 0.0254));
    image.setDotsPerMeterX(dotsPerMetre);
    image.setDotsPerMeterY(dotsPerMetre);
    image.fill(Qt::white);
    QPainter painter(&image);
    PagePainter::paint(painter, page, dpi);
    painter.end();
    return image;
}

void ImageDevice::addPage(const Page& page)
{
    QImage image = render(page, m_options.pixelsPerInch);
    if (m_options.grayScale)
        image = image.convertToFormat(QImage::Format_Grayscale8);
    else if (m_options.eightBitColour && m_format != ExportFormat::Jpeg)
        image = image.convertToFormat(QImage::Format_Indexed8, Qt::ThresholdDither);

    const QString name = PageFileNames::forPage(m_fileName, page.number);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(name);
    const char* formats[] = {"", "png", "jpeg", "bmp", "tiff"};
    QImageWriter writer(&file, formats[static_cast<int>(m_format)]);
    if (m_format == ExportFormat::Jpeg)
        writer.setQuality(90);
    if (!writer.write(image) || !file.commit())
        throw platform::WriteError::unableToWrite(name);
    m_written << name;
}

void ImageDevice::cancel()
{
    for (const QString& name : std::as_const(m_written))
        QFile::remove(name);
    m_written.clear();
}

} // namespace shelvix::report
