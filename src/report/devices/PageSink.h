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
    virtual void addPage(const Page& page) = 0;
    // Completes the output; throws when it cannot be written.
    virtual void finish() = 0;
};

} // namespace shelvix::report
