#include "SvgDevice.h"

#include "AppError.h"
#include "Page.h"
#include "PageFileNames.h"
#include "PagePainter.h"

#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace {

constexpr int SvgResolution = 300; // user units per inch of the drawing

} // namespace

SvgDevice::SvgDevice(const QString& fileName, const QString& title)
    : m_fileName(fileName), m_title(title)
{
}

void SvgDevice::addPage(const Page& page)
{
    const QString name = PageFileNames::forPage(m_fileName, page.number);
    QSaveFile file(name);
    if (!file.open(QIODevice::WriteOnly))
        throw WriteError::unableToWrite(name);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setResolution(SvgResolution);
        const QSize size(static_cast<int>(std::lround(Units::toDots(page.width, SvgResolution))),
                         static_cast<int>(std::lround(Units::toDots(page.height, SvgResolution))));
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(m_title);
        QPainter painter;
        if (!painter.begin(&generator))
            throw WriteError::unableToWrite(name);
        PagePainter::paint(painter, page, SvgResolution);
        painter.end();
    }
    if (!file.commit())
        throw WriteError::unableToWrite(name);
}
