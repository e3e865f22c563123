/*
 * Writes each page as its own SVG file, named by PageFileNames from the job's file name and the
 * page number. PagePainter paints the page onto a QSvgGenerator at SvgResolution, and the
 * generator writes through a QSaveFile that is committed once the page is done. Each committed
 * name is remembered so that cancel can delete every file the job has produced.
 */
#include "report/devices/SvgDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/PageFileNames.h"
#include "report/layout/Page.h"
#include "report/render/PagePainter.h"

#include <QFile>
#include <QPainter>
#include <QSaveFile>
#include <QSvgGenerator>
#include <cmath>

namespace shelvix::report {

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
        throw platform::WriteError::unableToWrite(name);
    {
        QSvgGenerator generator;
        generator.setOutputDevice(&file);
        generator.setResolution(SvgResolution);
        // The page size is rounded to whole dots. The view box is set to the same size, so one
        // user unit matches one dot that PagePainter paints at SvgResolution.
        const QSize size(static_cast<int>(std::lround(Units::toDots(page.width, SvgResolution))),
                         static_cast<int>(std::lround(Units::toDots(page.height, SvgResolution))));
        generator.setSize(size);
        generator.setViewBox(QRect(QPoint(0, 0), size));
        generator.setTitle(m_title);
        QPainter painter;
        if (!painter.begin(&generator))
            throw platform::WriteError::unableToWrite(name);
        PagePainter::paint(painter, page, SvgResolution);
        painter.end();
    }
    if (!file.commit())
        throw platform::WriteError::unableToWrite(name);
    // A name is recorded only after a successful commit, so cancel removes finished files only.
    m_written << name;
}

void SvgDevice::cancel()
{
    for (const QString& name : std::as_const(m_written))
        QFile::remove(name);
    // Clearing the list makes a second cancel do nothing.
    m_written.clear();
}

} // namespace shelvix::report
