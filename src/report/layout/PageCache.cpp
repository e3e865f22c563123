/*
 * Serves a job's pages by number through one page builder, keeping the most recently used pages up
 * to the limit. A page not cached is reached by restarting the builder or skipping pages forward,
 * then built and remembered. A hit moves the page's index to the end of the recency list.
 */
#include "report/layout/PageCache.h"

namespace shelvix::report {

PageCache::PageCache(const ReportLayout& layout, DBPipeline& pipeline, int cacheLimit,
                     const LabelPrintOptions& labels)
    : m_layout(layout), m_pipeline(pipeline),
      m_builder(std::make_unique<PageBuilder>(m_layout, m_pipeline, labels)), m_limit(cacheLimit)
{
}

void PageCache::setLabelOptions(const LabelPrintOptions& labels)
{
    // A new builder, because the options change which rows land on which page; every cached page
    // was laid out with the old ones.
    m_builder = std::make_unique<PageBuilder>(m_layout, m_pipeline, labels);
    m_pages.clear();
    m_recent.clear();
}

std::shared_ptr<const Page> PageCache::page(int index)
{
    if (index < 0)
        return nullptr;
    if (auto found = m_pages.find(index); found != m_pages.end()) {
        m_recent.removeOne(index);
        m_recent.append(index);
        return found->second;
    }
    // The builder only moves forward, so an earlier page means reading again from the first row.
    if (index < m_builder->nextPageIndex())
        m_builder->restart();
    while (m_builder->nextPageIndex() < index)
        if (!m_builder->skipNext())
            return nullptr;
    auto page = std::make_shared<Page>();
    if (!m_builder->buildNext(*page))
        return nullptr;
    remember(index, page);
    return page;
}

void PageCache::remember(int index, std::shared_ptr<const Page> page)
{
    if (m_limit <= 0)
        return;
    m_pages[index] = std::move(page);
    m_recent.append(index);
    // Evicts the least recently used pages; with a limit of 2, asking for 0, 1 and then 5 drops
    // page 0.
    while (m_recent.size() > m_limit)
        m_pages.erase(m_recent.takeFirst());
}

} // namespace shelvix::report
