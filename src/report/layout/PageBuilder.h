#pragma once

#include "report/barcode/BarcodeEncoder.h"
#include "report/layout/Page.h"
#include "report/model/ReportLayout.h"

#include <QHashFunctions>
#include <memory>
#include <unordered_map>
#include <vector>

namespace shelvix::report {

class DBPipeline;

// Lays out a report: the layout times the pipeline's rows into pages of drawing objects, one page
// at a time, so that no job holds all its pages. Detail bands fill the columns of a band row
// left to right before the next row starts (or each column top to bottom, as the layout says).
class PageBuilder
{
public:
    PageBuilder(const ReportLayout& layout, DBPipeline& pipeline);

    int labelsPerPage() const { return m_rowsPerColumn * m_columns; }
    // The number of pages the job makes; reads the rows once when the source cannot count them.
    int pageCount();

    // Starts again at the first row.
    void restart();
    // The index (from 0) of the page that buildNext() makes next.
    int nextPageIndex() const { return m_nextPage; }
    // Lays out the next page; false when the job has no more pages.
    bool buildNext(Page& page);
    // Passes over the next page's rows without laying them out.
    bool skipNext();

    const std::shared_ptr<const std::vector<TextStyle>>& styles() const { return m_styles; }

private:
    struct CompiledElement
    {
        const ReportElement* element = nullptr;
        int position = 0;
        int field = -1;
        int style = -1;
        int digitStyle = -1; // barcode digits, centred
    };
    struct CompiledBand
    {
        const ReportBand* band = nullptr;
        std::vector<CompiledElement> elements;
    };

    CompiledBand compile(const ReportBand& band, std::vector<TextStyle>& styles);
    int addStyle(std::vector<TextStyle>& styles, const FontSettings& font, QRgb colour,
                 TextAlignment alignment);
    void placeBand(const CompiledBand& band, Micrometres left, Micrometres top, qint64 record,
                   Page& page) const;
    void placeBarcode(const CompiledElement& compiled, const QRect& box, const QString& data,
                      qint64 record, Page& page) const;
    const BarcodeEncoding& encoded(const BarcodeSettings& settings, const QString& data) const;
    bool started();

    ReportLayout m_layout;
    DBPipeline& m_pipeline;
    std::shared_ptr<const std::vector<TextStyle>> m_styles;
    CompiledBand m_bands[5];
    int m_columns = 1;
    int m_rowsPerColumn = 1;
    int m_nextPage = 0;
    bool m_started = false;
    int m_pageCount = -1;
    mutable std::unordered_map<QString, BarcodeEncoding> m_barcodes;
};

} // namespace shelvix::report
