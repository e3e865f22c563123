#pragma once

#include "report/devices/PageSink.h"

#include <QPainter>

class QPrinter;

namespace shelvix::report {

// Sends a job's pages to a printer through the one page painter. The printer prints the whole
// paper (no extra margins), so pages land where the layout puts them.
class PrinterDevice : public PageSink
{
public:
    explicit PrinterDevice(QPrinter& printer);

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;

private:
    QPrinter& m_printer;
    QPainter m_painter;
    int m_pages = 0;
};

} // namespace shelvix::report
