/*
 * Wraps a QSvgRenderer, reports the drawing's natural size and paints it into a box one thread at
 * a time.
 */
#include "report/layout/VectorPicture.h"

#include <QPainter>

namespace shelvix::report {

VectorPicture::VectorPicture(const QByteArray& bytes) : m_renderer(bytes) {}

QSizeF VectorPicture::size() const
{
    // An empty view box falls back to the renderer's default size.
    return m_renderer.viewBoxF().size().isEmpty() ? QSizeF(m_renderer.defaultSize())
                                                  : m_renderer.viewBoxF().size();
}

void VectorPicture::render(QPainter& painter, const QRectF& box) const
{
    const std::lock_guard lock(m_lock);
    m_renderer.render(&painter, box);
}

} // namespace shelvix::report
