#include "report/devices/PageCanvases.h"

namespace shelvix::report {

QImage PageCanvases::take(QSize size, QImage::Format format)
{
    {
        const std::lock_guard lock(m_lock);
        for (auto it = m_free.begin(); it != m_free.end(); ++it)
            if (it->size() == size && it->format() == format) {
                QImage image = std::move(*it);
                m_free.erase(it);
                return image;
            }
    }
    return QImage(size, format);
}

void PageCanvases::giveBack(QImage image)
{
    // Kept only while nothing else shares its pixels, so the next page cannot draw over them.
    if (image.isNull() || !image.isDetached())
        return;
    const std::lock_guard lock(m_lock);
    m_free.push_back(std::move(image));
}

} // namespace shelvix::report
