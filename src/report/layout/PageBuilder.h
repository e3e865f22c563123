#pragma once

#include "report/barcode/BarcodeEncoder.h"
#include "report/layout/BarcodePlacement.h"
#include "report/layout/LabelPrintOptions.h"
#include "report/layout/Page.h"
#include "report/layout/PictureStore.h"
#include "report/layout/TextFitter.h"
#include "report/model/ReportLayout.h"

#include <QFuture>
#include <QHashFunctions>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace shelvix::report {

class DBPipeline;

// Lays out a report: the layout times the pipeline's rows into pages of drawing objects, one page
// at a time, so that no job holds all its pages. Detail bands fill the columns of a band row
// left to right before the next row starts (or each column top to bottom, as the layout says).
// The label options leave the first slots of the first page empty, repeat each row, and frame
// every slot. It keeps pointers into its own copy of the layout, so it is neither copied nor
// moved.
class PageBuilder
{
public:
    PageBuilder(const ReportLayout& layout, DBPipeline& pipeline,
                const LabelPrintOptions& options = {});
    PageBuilder(const PageBuilder&) = delete;
    PageBuilder& operator=(const PageBuilder&) = delete;

    int labelsPerPage() const { return m_rowsPerColumn * m_columns; }
    // The number of pages the job makes; reads the rows once when the source cannot count them.
    int pageCount();

    // Starts again at the first row.
    void restart();
    // The index (from 0) of the page that buildNext() makes next.
    int nextPageIndex() const { return m_nextPage; }
    ~PageBuilder();

    // Lays out the next page; false when the job has no more pages.
    bool buildNext(Page& page);
    // The same in two steps, so a job can write one page while the next one's barcodes are
    // encoded: startNext lays the page out with its new codes still being encoded, complete
    // waits for them and adds their bars. A started page is completed before the next starts.
    bool startNext(Page& page);
    void complete(Page& page);
    // Passes over the next page's rows without laying them out.
    bool skipNext();

    const std::shared_ptr<const std::vector<TextStyle>>& styles() const { return m_styles; }

    // Where pictures named by a field value are looked up (the program's Images folder unless
    // set); set before the first page.
    void setImagesFolder(const QString& folder);
    // What could not be drawn so far, such as a linked picture file that is missing.
    QStringList problems() const { return m_pictures->problems(); }

    // Whether a check box shows its mark for a field value: true, T, Y, yes or a number other
    // than zero.
    static bool isTicked(const QString& value);

private:
    struct CompiledElement
    {
        const ReportElement* element = nullptr;
        int position = 0;
        int field = -1;
        int style = -1;
        int digitStyle = -1;  // barcode digits, centred
        bool setText = false; // wrapped, fitted or several paragraphs: laid out by the fitter
        TextFitter::Request fitting;
        std::vector<std::pair<double, int>> sizeStyles; // shrink-to-fit sizes and their styles
        std::optional<TextFitter::Result> captionLines; // a caption's lines, set once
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
    void placeBarcode(const CompiledElement& compiled, const DrawObject& object,
                      const QString& data, Page& page) const;
    void placeText(const CompiledElement& compiled, const DrawObject& object, const QString& text,
                   Page& page) const;
    void placeShape(const ReportElement& element, const DrawObject& object, Page& page) const;
    void placePicture(const ReportElement& element, const DrawObject& object, const QString& value,
                      Page& page) const;
    void placeCheckBox(const ReportElement& element, const DrawObject& object, const QString& value,
                       Page& page) const;
    TextFitter::Request fitRequest(const ReportElement& element) const;
    struct PendingBarcode
    {
        size_t position = 0; // where its bars go among the page's objects
        BarcodePlacement::Target target;
        QString key;
        QFuture<BarcodeEncoding> encoding;
    };
    static QString cacheKey(const BarcodeSettings& settings, const QString& data);

    bool started();
    // Whether slot (from 0, on the page being laid out) takes the next label: not one of the
    // empty slots before the start label, and rows are left.
    bool holdsLabel(int slot) const;
    // One label of the current row is out: the next copy, or the next row after the last copy.
    void labelDone();
    void placeOutline(Micrometres detailTop, Page& page) const;
    Micrometres columnLeft(int column) const;

    ReportLayout m_layout;
    DBPipeline& m_pipeline;
    std::shared_ptr<const std::vector<TextStyle>> m_styles;
    std::shared_ptr<PictureStore> m_pictures;
    mutable TextFitter m_fitter;
    CompiledBand m_bands[5];
    int m_columns = 1;
    int m_rowsPerColumn = 1;
    LabelPrintOptions m_options;
    int m_emptySlots = 0; // on the first page, before the start label
    int m_nextPage = 0;
    qint64 m_record = 0; // the pipeline row (from 0) that the next label shows
    int m_copy = 0;      // copies of that row already laid out
    bool m_started = false;
    int m_pageCount = -1;
    mutable std::unordered_map<QString, BarcodeEncoding> m_barcodes;
    mutable std::vector<PendingBarcode> m_pendingBarcodes; // codes of the page being laid out
};

} // namespace shelvix::report
