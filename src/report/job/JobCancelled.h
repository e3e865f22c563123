#pragma once

#include "platform/errors/AppError.h"

namespace shelvix::report {

// The operator stopped a job at a page boundary: pagesDone of pageCount were sent, and the
// output was dropped (a file is not written, a printer job is not sent).
class JobCancelled : public platform::AppError
{
public:
    JobCancelled(int pagesDone, int pageCount)
        : AppError(QStringLiteral("The job was cancelled after %1 of %2 pages.")
                       .arg(pagesDone)
                       .arg(pageCount)),
          m_done(pagesDone), m_total(pageCount)
    {
    }

    int pagesDone() const { return m_done; }
    int pageCount() const { return m_total; }

private:
    int m_done;
    int m_total;
};

} // namespace shelvix::report
