/*
 * Paints a job's pages onto a QPrinter, one by one, through PagePainter. The size and orientation
 * of the paper are taken from the first page, so the printer is set up only when that page
 * arrives. begin() does nothing, and finish() ends the painter that the first page opened.
 */
#include "report/preview/PrinterDevice.h"

#include "platform/errors/AppError.h"
#include "report/layout/Page.h"
#include "report/render/PagePainter.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace shelvix::report {

PrinterDevice::PrinterDevice(QPrinter& printer) : m_printer(printer) {}

void PrinterDevice::begin(int) {}

void PrinterDevice::addPage(const Page& page)
{
    // Only the first page sets the layout and opens the painter. Later pages start a new sheet and
    // keep the first page's size.
    if (m_pages == 0) {
        m_printer.setFullPage(true);
        // Page sizes are in thousandths of a millimetre. A page of 210000 by 297000 becomes 210 by
        // 297 mm, which QPageSize matches to A4; a size with no match becomes a custom size.
        const QSizeF size(page.width / 1000.0, page.height / 1000.0);
        const QPageSize::PageSizeId id =
            QPageSize::id(size, QPageSize::Millimeter, QPageSize::FuzzyOrientationMatch);
        m_printer.setPageLayout(QPageLayout(
            id != QPageSize::Custom ? QPageSize(id) : QPageSize(size, QPageSize::Millimeter),
            page.width > page.height ? QPageLayout::Landscape : QPageLayout::Portrait,
            QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter));
        // The layout is set before the painter begins, because it must be in place when painting
        // starts.
        if (!m_painter.begin(&m_printer))
            throw platform::AppError(
                QStringLiteral("Unable to print to %1").arg(m_printer.printerName()));
    } else if (!m_printer.newPage()) {
        throw platform::AppError(
            QStringLiteral("Unable to print to %1").arg(m_printer.printerName()));
    }
    PagePainter::paint(m_painter, page, m_printer.resolution());
    ++m_pages;
}

void PrinterDevice::finish()
{
    // With no pages added the painter never began, so finish() does nothing.
    if (m_painter.isActive() && !m_painter.end())
        throw platform::AppError(
            QStringLiteral("Unable to print to %1").arg(m_printer.printerName()));
}

} // namespace shelvix::report
