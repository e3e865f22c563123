#pragma once

namespace shelvix::report {

struct Page;

// An output that receives a job's pages in order: a file export or a printer.
class PageSink
{
public:
    virtual ~PageSink() = default;
    // pageCount is the number of pages the sink will receive.
    virtual void begin(int pageCount) = 0;
    // Work on a page that needs only the page and the output's settings, called in page order
    // on the thread that lays the job out, before the page reaches addPage (which may run on
    // another thread): a PDF shapes the page's texts here. A page may also come unprepared.
    virtual void prepare(Page& page) { static_cast<void>(page); }
    virtual void addPage(const Page& page) = 0;
    // Completes the output; throws when it cannot be written.
    virtual void finish() = 0;
    // Drops the output of a job stopped before its end: a file written whole or not at all is
    // not written, files already written for earlier pages are removed, a printer job is not
    // sent. The sink takes no more pages.
    virtual void cancel() {}
};

} // namespace shelvix::report
