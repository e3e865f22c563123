#include "report/layout/PageBuilder.h"

#include "report/data/DBPipeline.h"
#include "report/layout/BarcodePlacement.h"

#include <cmath>

namespace shelvix::report {

namespace {

// Encodings a job keeps for repeated codes.
constexpr size_t MaxCachedBarcodes = 256;
// Height of a line of digits in ems (ascent plus descent of the usual sans fonts, rounded up).
constexpr double DigitLineEms = 1.15;

} // namespace

PageBuilder::PageBuilder(const ReportLayout& layout, DBPipeline& pipeline)
    : m_layout(layout), m_pipeline(pipeline)
{
    auto styles = std::make_shared<std::vector<TextStyle>>();
    for (int i = 0; i < 5; ++i)
        m_bands[i] = compile(m_layout.bands[i], *styles);
    m_styles = styles;

    const ColumnSetup& columns = m_layout.columns;
    m_columns = qMax(1, columns.count);
    const Micrometres detail = m_layout.band(BandKind::Detail).height;
    const Micrometres available =
        m_layout.page.printableHeight() - m_layout.band(BandKind::Header).height -
        m_layout.band(BandKind::ColumnHeader).height -
        m_layout.band(BandKind::ColumnFooter).height - m_layout.band(BandKind::Footer).height;
    m_rowsPerColumn = detail > 0 ? qMax(1, available / detail) : 1;
}

int PageBuilder::addStyle(std::vector<TextStyle>& styles, const FontSettings& font, QRgb colour,
                          TextAlignment alignment)
{
    for (size_t i = 0; i < styles.size(); ++i)
        if (styles[i].settings == font && styles[i].colour == colour &&
            styles[i].alignment == alignment)
            return static_cast<int>(i);
    styles.push_back({font, TextStyle::makeFont(font), colour, alignment});
    return static_cast<int>(styles.size() - 1);
}

PageBuilder::CompiledBand PageBuilder::compile(const ReportBand& band,
                                               std::vector<TextStyle>& styles)
{
    CompiledBand compiled;
    compiled.band = &band;
    for (int i = 0; i < band.elements.size(); ++i) {
        const ReportElement& element = band.elements[i];
        CompiledElement c;
        c.element = &element;
        c.position = i;
        if (element.kind == ElementKind::FieldText || element.kind == ElementKind::Barcode)
            c.field = m_pipeline.indexOf(element.fieldName);
        if (element.kind == ElementKind::Caption || element.kind == ElementKind::FieldText)
            c.style = addStyle(styles, element.font, element.colour.resolved(), element.alignment);
        if (element.kind == ElementKind::Barcode)
            c.digitStyle =
                addStyle(styles, element.font, element.colour.resolved(), TextAlignment::Center);
        compiled.elements.push_back(c);
    }
    return compiled;
}

void PageBuilder::restart()
{
    m_started = false;
    m_nextPage = 0;
}

bool PageBuilder::started()
{
    if (!m_started) {
        m_pipeline.first();
        m_started = true;
    }
    return true;
}

int PageBuilder::pageCount()
{
    if (m_pageCount >= 0)
        return m_pageCount;
    qint64 rows = m_pipeline.recordCount();
    if (rows < 0) {
        rows = 0;
        for (m_pipeline.first(); !m_pipeline.eof(); m_pipeline.next())
            ++rows;
        restart();
    }
    const qint64 perPage = labelsPerPage();
    m_pageCount = rows == 0 ? 1 : static_cast<int>((rows + perPage - 1) / perPage);
    return m_pageCount;
}

bool PageBuilder::skipNext()
{
    started();
    if (m_pipeline.eof() && m_nextPage > 0)
        return false;
    for (int i = 0; i < labelsPerPage() && !m_pipeline.eof(); ++i)
        m_pipeline.next();
    ++m_nextPage;
    return true;
}

bool PageBuilder::buildNext(Page& page)
{
    started();
    // A job without rows still makes one (blank) page; otherwise pages end with the rows.
    if (m_pipeline.eof() && m_nextPage > 0)
        return false;

    const PageSetup& setup = m_layout.page;
    page.number = m_nextPage + 1;
    page.width = setup.pageWidth();
    page.height = setup.pageHeight();
    page.objects.clear();
    page.styles = m_styles;
    page.recordCount = 0;
    page.firstRecord = static_cast<qint64>(m_nextPage) * labelsPerPage();

    const Micrometres left = setup.marginLeft;
    const Micrometres header = m_layout.band(BandKind::Header).height;
    const Micrometres columnHeader = m_layout.band(BandKind::ColumnHeader).height;
    const Micrometres detailHeight = m_layout.band(BandKind::Detail).height;
    const Micrometres detailTop = setup.marginTop + header + columnHeader;
    const ColumnSetup& columns = m_layout.columns;
    auto columnLeft = [&](int column) {
        return column < columns.positions.size() ? columns.positions[column]
                                                 : left + column * columns.width;
    };

    placeBand(m_bands[static_cast<int>(BandKind::Header)], left, setup.marginTop, -1, page);
    for (int c = 0; c < m_columns; ++c)
        placeBand(m_bands[static_cast<int>(BandKind::ColumnHeader)], columnLeft(c),
                  setup.marginTop + header, -1, page);

    for (int slot = 0; slot < labelsPerPage() && !m_pipeline.eof(); ++slot) {
        const bool across = columns.traversal == ColumnTraversal::LeftToRight;
        const int column = across ? slot % m_columns : slot / m_rowsPerColumn;
        const int row = across ? slot / m_columns : slot % m_rowsPerColumn;
        const qint64 record = page.firstRecord + slot;
        placeBand(m_bands[static_cast<int>(BandKind::Detail)], columnLeft(column),
                  detailTop + row * detailHeight, record, page);
        ++page.recordCount;
        m_pipeline.next();
    }

    const Micrometres columnFooterTop = detailTop + m_rowsPerColumn * detailHeight;
    for (int c = 0; c < m_columns; ++c)
        placeBand(m_bands[static_cast<int>(BandKind::ColumnFooter)], columnLeft(c), columnFooterTop,
                  -1, page);
    const Micrometres footerHeight = m_layout.band(BandKind::Footer).height;
    placeBand(m_bands[static_cast<int>(BandKind::Footer)], left,
              setup.pageHeight() - setup.marginBottom - footerHeight, -1, page);
    ++m_nextPage;
    return true;
}

void PageBuilder::placeBand(const CompiledBand& band, Micrometres left, Micrometres top,
                            qint64 record, Page& page) const
{
    if (band.band->height <= 0)
        return;
    for (const CompiledElement& c : band.elements) {
        const ReportElement& e = *c.element;
        const QRect box(left + e.left, top + e.top, e.width, e.height);
        DrawObject object;
        object.element = static_cast<qint16>(c.position);
        object.record = record;
        object.box = box;
        object.colour = e.colour.resolved();
        switch (e.kind) {
        case ElementKind::Caption:
        case ElementKind::FieldText:
            if (!e.transparent) {
                DrawObject fill = object;
                fill.kind = DrawObject::Kind::Fill;
                fill.colour = e.background.resolved();
                page.objects.push_back(fill);
            }
            object.kind = DrawObject::Kind::Text;
            object.style = static_cast<qint16>(c.style);
            object.text = e.kind == ElementKind::Caption ? e.caption : m_pipeline.value(c.field);
            page.objects.push_back(std::move(object));
            break;
        case ElementKind::Barcode:
            if (!e.transparent) {
                DrawObject fill = object;
                fill.kind = DrawObject::Kind::Fill;
                fill.colour = e.background.resolved();
                page.objects.push_back(fill);
            }
            placeBarcode(c, box, m_pipeline.value(c.field), record, page);
            break;
        case ElementKind::Line:
            object.kind = DrawObject::Kind::Line;
            object.pen = e.penWidth;
            object.box = QRect(box.left(), box.top() + box.height() / 2, box.width(), 0);
            if (e.width < e.height) // a vertical line
                object.box = QRect(box.left() + box.width() / 2, box.top(), 0, box.height());
            page.objects.push_back(object);
            break;
        case ElementKind::Box:
            if (!e.transparent) {
                DrawObject fill = object;
                fill.kind = DrawObject::Kind::Fill;
                fill.colour = e.background.resolved();
                page.objects.push_back(fill);
            }
            object.kind = DrawObject::Kind::Frame;
            object.pen = e.penWidth;
            page.objects.push_back(object);
            break;
        }
    }
}

void PageBuilder::placeBarcode(const CompiledElement& compiled, const QRect& box,
                               const QString& data, qint64 record, Page& page) const
{
    const ReportElement& e = *compiled.element;
    DrawObject marker;
    marker.kind = DrawObject::Kind::Barcode;
    marker.element = static_cast<qint16>(compiled.position);
    marker.record = record;
    marker.box = box;
    marker.colour = e.colour.resolved();
    marker.text = data;
    page.objects.push_back(marker);

    const BarcodeEncoding& encoding = encoded(e.barcode, data);
    if (!encoding)
        return; // no bars: the box stays empty and the rest of the label prints

    BarcodePlacement::Target target;
    target.box = box;
    target.moduleWidth = e.barcode.barWidth;
    target.digitHeight = e.barcode.humanReadable
                             ? qRound(e.font.pointSize * Units::MicrometresPerPoint * DigitLineEms)
                             : 0;
    target.prototype.element = marker.element;
    target.prototype.record = record;
    target.prototype.colour = marker.colour;
    target.digitStyle = static_cast<qint16>(compiled.digitStyle);
    BarcodePlacement::place(*encoding.symbol, target, page.objects);
}

const BarcodeEncoding& PageBuilder::encoded(const BarcodeSettings& settings,
                                            const QString& data) const
{
    // Labels often repeat a code (several labels of one item, one code on every label), and a
    // 2-D symbol costs far more to encode than to place: the job keeps its recent encodings.
    QString key = settings.symbology;
    key += QChar(0);
    key += data;
    auto found = m_barcodes.find(key);
    if (found != m_barcodes.end())
        return found->second;
    if (m_barcodes.size() >= MaxCachedBarcodes)
        m_barcodes.clear();
    return m_barcodes.emplace(std::move(key), BarcodeEncoder::encode(settings, data)).first->second;
}

} // namespace shelvix::report
