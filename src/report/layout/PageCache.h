#pragma once

#include "report/layout/PageBuilder.h"

#include <QList>
#include <map>
#include <memory>

namespace shelvix::report {

// Pages of a job by number, for the preview: pages are laid out when first asked for and kept in
// a bounded cache, so paging back does not lay them out again and a long job does not fill the
// memory. Asking for an earlier page that left the cache reads the rows again from the first.
class PageCache
{
public:
    // cacheLimit 0 keeps no pages (every request lays the page out).
    PageCache(const ReportLayout& layout, DBPipeline& pipeline, int cacheLimit = 200,
              const LabelPrintOptions& labels = {});

    int pageCount() { return m_builder->pageCount(); }
    // The page at index (from 0); nullptr past the last page.
    std::shared_ptr<const Page> page(int index);
    int cachedPages() const { return static_cast<int>(m_pages.size()); }
    // What the pages laid out so far could not show (a missing picture file...).
    QStringList problems() const { return m_builder->problems(); }
    // Someone else moved the pipeline (a print run from the preview): read from the first row
    // again for the next page that is not cached.
    void pipelineMoved() { m_builder->restart(); }
    // Lays the pages out again with other label options (the print dialog chose them).
    void setLabelOptions(const LabelPrintOptions& labels);

private:
    void remember(int index, std::shared_ptr<const Page> page);

    ReportLayout m_layout;
    DBPipeline& m_pipeline;
    std::unique_ptr<PageBuilder> m_builder;
    int m_limit;
    std::map<int, std::shared_ptr<const Page>> m_pages;
    QList<int> m_recent; // least recently used first
};

} // namespace shelvix::report
