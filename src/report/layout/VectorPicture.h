#pragma once

#include <QSizeF>
#include <QSvgRenderer>
#include <mutex>

class QByteArray;
class QPainter;
class QRectF;

namespace shelvix::report {

// An SVG picture drawn as its own paths. A QSvgRenderer is not thread-safe, and a job's pages may
// be painted on several threads at once (the image export rasterises pages on the thread pool), so
// drawing takes the picture's lock: one page at a time draws a given picture.
class VectorPicture
{
public:
    explicit VectorPicture(const QByteArray& bytes);

    bool isValid() const { return m_renderer.isValid(); }
    // The drawing's size in SVG user units (CSS pixels).
    QSizeF size() const;
    void render(QPainter& painter, const QRectF& box) const;

private:
    mutable std::mutex m_lock;
    mutable QSvgRenderer m_renderer;
};

} // namespace shelvix::report
