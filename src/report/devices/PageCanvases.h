#pragma once

#include <QImage>
#include <mutex>
#include <vector>

namespace shelvix::report {

// Page images kept for reuse by a job's image export. A page at print resolution is tens of
// megabytes; a fresh one for every page costs the system as much time in mapping and clearing
// memory as a good part of drawing it. The export holds as many as it has pages in flight, and
// frees them with the job. Safe to use from several threads.
class PageCanvases
{
public:
    // An image of the size and format, its contents undefined: a used one when there is one.
    QImage take(QSize size, QImage::Format format);
    void giveBack(QImage image);

private:
    std::mutex m_lock;
    std::vector<QImage> m_free;
};

} // namespace shelvix::report
