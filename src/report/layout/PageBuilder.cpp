/*
 * Lays out a label job page by page: each pipeline row becomes one or more detail labels in a grid
 * of columns and rows. The grid is framed by header, column header, column footer and footer
 * bands. The constructor compiles every band once, resolving field indices, text styles and fitted
 * captions, and derives the rows per column and the clamped print options. startNext() places a
 * page's objects and advances the pipeline, then complete() splices in the bars of 2-D barcodes
 * that were encoded on the thread pool in the meantime; buildNext() runs the two in that order.
 * The position in the job is held in m_nextPage, m_record and m_copy, which skipNext(),
 * pageCount() and restart() share with the page builders.
 */
#include "report/layout/PageBuilder.h"

#include "report/barcode/Symbology.h"
#include "report/data/DBPipeline.h"
#include "report/layout/BarcodePlacement.h"
#include "report/layout/ObjectRotation.h"

#include <QtConcurrent/QtConcurrentRun>
#include <cmath>
#include <iterator>

namespace shelvix::report {

namespace {

// Encodings a job keeps for repeated codes.
constexpr size_t MaxCachedBarcodes = 256;
// Height of a line of digits in ems (ascent plus descent of the usual sans fonts, rounded up).
constexpr double DigitLineEms = 1.15;

} // namespace

PageBuilder::PageBuilder(const ReportLayout& layout, DBPipeline& pipeline,
                         const LabelPrintOptions& options)
    : m_layout(layout), m_pipeline(pipeline),
      m_pictures(std::make_shared<PictureStore>(PictureStore::defaultImagesFolder())),
      m_options(options)
{
    // Every band adds to one style list before it is frozen as shared const data. The style
    // numbers compiled into elements therefore index m_styles, and every page shares that list.
    auto styles = std::make_shared<std::vector<TextStyle>>();
    // There are five bands, indexed by BandKind cast to int, as startNext() reads them.
    for (int i = 0; i < 5; ++i)
        m_bands[i] = compile(m_layout.bands[i], *styles);
    m_styles = styles;

    const ColumnSetup& columns = m_layout.columns;
    m_columns = qMax(1, columns.count);
    const Micrometres detail = m_layout.band(BandKind::Detail).height;
    // This is the height left for detail rows once the other four bands are taken off the
    // printable height.
    const Micrometres available =
        m_layout.page.printableHeight() - m_layout.band(BandKind::Header).height -
        m_layout.band(BandKind::ColumnHeader).height -
        m_layout.band(BandKind::ColumnFooter).height - m_layout.band(BandKind::Footer).height;
    // The result is the number of whole detail rows that fit, at least one. For example, 277 mm
    // left and 38.1 mm labels give 7 rows (277000 / 38100 = 7.27). A detail band of no height
    // gives a single row.
    m_rowsPerColumn = detail > 0 ? qMax(1, available / detail) : 1;
    // The options are clamped here so every later count can rely on them: copies run from 1 to
    // 999, and the first slot from 1 to the number of labels a page holds.
    m_options.copiesEach = qBound(1, m_options.copiesEach, LabelPrintOptions::MaxCopiesEach);
    m_options.startAt = qBound(1, m_options.startAt, labelsPerPage());
    // For example, startAt 4 leaves slots 0, 1 and 2 of the first page empty.
    m_emptySlots = m_options.startAt - 1;
}

int PageBuilder::addStyle(std::vector<TextStyle>& styles, const FontSettings& font, QRgb colour,
                          TextAlignment alignment)
{
    // Returns the index of an equal style if one exists, so elements with the same font, colour
    // and alignment share one; otherwise it appends a new style.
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
        // The field is looked up by name once here, against the pipeline's columns.
        if (element.usesField())
            c.field = m_pipeline.indexOf(element.fieldName);
        if (element.isText()) {
            c.style = addStyle(styles, element.font, element.colour.resolved(), element.alignment);
            // setText selects the fitted, multi-line path in placeText(); any other text is drawn
            // as one clipped run.
            c.setText = element.kindInfo().wraps || element.wordWrap || element.shrinkToFit ||
                        element.caption.contains(QLatin1Char('\n'));
            // A shrinking element gets one style per candidate size, so placeText() can switch to
            // the size the fitter picked without adding styles while pages are built.
            if (element.shrinkToFit)
                for (double size :
                     TextFitter::candidateSizes(element.font.pointSize, element.minFontSize)) {
                    FontSettings sized = element.font;
                    sized.pointSize = size;
                    c.sizeStyles.emplace_back(
                        size,
                        addStyle(styles, sized, element.colour.resolved(), element.alignment));
                }
            c.fitting = fitRequest(element);
            TextFitter::prepare(c.fitting);
            // A caption's text is the same for every row, so its lines are fitted once here and
            // reused for every label.
            if (c.setText && element.kindInfo().hasCaption)
                c.captionLines = m_fitter.fit(c.fitting, element.caption);
        }
        // The human-readable digits under a barcode get a centred style in the element's font.
        if (element.kindInfo().isBarcode)
            c.digitStyle =
                addStyle(styles, element.font, element.colour.resolved(), TextAlignment::Center);
        compiled.elements.push_back(c);
    }
    return compiled;
}

void PageBuilder::setImagesFolder(const QString& folder)
{
    // Pages already built keep the previous store through their own shared pointer; only pages
    // started after this call use the new folder.
    m_pictures = std::make_shared<PictureStore>(folder);
}

TextFitter::Request PageBuilder::fitRequest(const ReportElement& element) const
{
    TextFitter::Request request;
    request.font = element.font;
    request.width = element.width;
    request.height = element.height;
    // Wrapping follows the element's own flag or its kind's.
    request.wordWrap = element.wordWrap || element.kindInfo().wraps;
    request.shrinkToFit = element.shrinkToFit;
    request.minFontSize = element.minFontSize;
    request.lineSpacing = element.lineSpacing;
    return request;
}

void PageBuilder::restart()
{
    // The next started() call rewinds the pipeline with first(). The empty slots and a cached page
    // count stay as they are, so the first page again leaves startAt - 1 slots empty.
    m_started = false;
    m_nextPage = 0;
    m_record = 0;
    m_copy = 0;
}

bool PageBuilder::started()
{
    // Rewinds the pipeline once, on the first call after construction or restart(). It always
    // returns true.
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
    // A negative count means the pipeline cannot tell, so the rows are counted by walking it.
    // restart() then makes the next page begin again from the first row. The result is kept in
    // m_pageCount and returned as it is on later calls.
    qint64 rows = m_pipeline.recordCount();
    if (rows < 0) {
        rows = 0;
        for (m_pipeline.first(); !m_pipeline.eof(); m_pipeline.next())
            ++rows;
        restart();
    }
    const qint64 perPage = labelsPerPage();
    const qint64 slotCount = m_emptySlots + rows * m_options.copiesEach;
    // The slots used are the empty slots plus each row's copies, rounded up to whole pages. For
    // example, 3 empty slots, 20 rows × 2 copies and 21 labels a page give 43 slots and 3 pages.
    // No rows still counts as one page, the blank page that startNext() makes.
    m_pageCount = rows == 0 ? 1 : static_cast<int>((slotCount + perPage - 1) / perPage);
    return m_pageCount;
}

bool PageBuilder::holdsLabel(int slot) const
{
    // Only the first page (m_nextPage is still 0 until startNext() increments it) skips the slots
    // before m_emptySlots. Once the last row is passed, no slot holds a label.
    return (m_nextPage > 0 || slot >= m_emptySlots) && !m_pipeline.eof();
}

void PageBuilder::labelDone()
{
    // A row's copies come one after another. With copiesEach 3, copies 0, 1 and 2 share a row,
    // then the pipeline moves to the next row and m_record counts it.
    if (++m_copy < m_options.copiesEach)
        return;
    m_copy = 0;
    ++m_record;
    m_pipeline.next();
}

Micrometres PageBuilder::columnLeft(int column) const
{
    const ColumnSetup& columns = m_layout.columns;
    // An explicit position for the column wins; columns beyond the list are spaced by the column
    // width from the left margin.
    return column < columns.positions.size() ? columns.positions[column]
                                             : m_layout.page.marginLeft + column * columns.width;
}

bool PageBuilder::skipNext()
{
    // Consumes one page's labels exactly as startNext() would, but without placing objects, so the
    // following page starts at the same row and copy. Returns false once the rows are used up,
    // except on the first page.
    started();
    if (m_pipeline.eof() && m_nextPage > 0)
        return false;
    for (int slot = 0; slot < labelsPerPage() && !m_pipeline.eof(); ++slot)
        if (holdsLabel(slot))
            labelDone();
    ++m_nextPage;
    return true;
}

void PageBuilder::placeOutline(Micrometres detailTop, Page& page) const
{
    // Every slot of the page, the empty ones included, so a test print shows the whole sheet.
    const Micrometres detailHeight = m_layout.band(BandKind::Detail).height;
    // The frames go in before the labels, so the labels draw over them. They cover every row and
    // column, however many labels the page holds.
    for (int row = 0; row < m_rowsPerColumn; ++row)
        for (int column = 0; column < m_columns; ++column) {
            DrawObject frame;
            frame.kind = DrawObject::Kind::Frame;
            frame.pen = LabelPrintOptions::OutlinePen;
            frame.box = QRect(columnLeft(column), detailTop + row * detailHeight,
                              m_layout.columns.width, detailHeight);
            page.objects.push_back(frame);
        }
}

PageBuilder::~PageBuilder()
{
    // Waits for each encoding still running on the thread pool before the builder and its pending
    // list go away.
    for (PendingBarcode& pending : m_pendingBarcodes)
        pending.encoding.waitForFinished();
}

bool PageBuilder::buildNext(Page& page)
{
    // A caller that splits these two calls can do other work while 2-D codes encode. Nothing may
    // add or remove the page's objects in between, because the pending positions index
    // page.objects.
    if (!startNext(page))
        return false;
    complete(page);
    return true;
}

bool PageBuilder::startNext(Page& page)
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
    for (PendingBarcode& pending : m_pendingBarcodes) // a page started and never completed
        pending.encoding.waitForFinished();
    // Their positions referred to the previous page's objects, so they are dropped after the wait.
    m_pendingBarcodes.clear();
    page.styles = m_styles;
    page.pictures = m_pictures;
    page.recordCount = 0;
    // firstRecord is the row the page starts on, even when that row's earlier copies were printed
    // on the page before.
    page.firstRecord = m_record;

    const Micrometres left = setup.marginLeft;
    const Micrometres header = m_layout.band(BandKind::Header).height;
    const Micrometres columnHeader = m_layout.band(BandKind::ColumnHeader).height;
    const Micrometres detailHeight = m_layout.band(BandKind::Detail).height;
    const Micrometres detailTop = setup.marginTop + header + columnHeader;
    const ColumnSetup& columns = m_layout.columns;

    // The header is placed before the labels and the footer after them. Fields in a header
    // therefore read the row the page starts on, and fields in a footer read the row the labels
    // left the pipeline on.
    placeBand(m_bands[static_cast<int>(BandKind::Header)], left, setup.marginTop, -1, page);
    for (int c = 0; c < m_columns; ++c)
        placeBand(m_bands[static_cast<int>(BandKind::ColumnHeader)], columnLeft(c),
                  setup.marginTop + header, -1, page);

    if (m_options.outline)
        placeOutline(detailTop, page);
    for (int slot = 0; slot < labelsPerPage() && !m_pipeline.eof(); ++slot) {
        if (!holdsLabel(slot))
            continue;
        const bool across = columns.traversal == ColumnTraversal::LeftToRight;
        // With 3 columns and 7 rows, slot 5 is column 2, row 1 when filling across, and column 0,
        // row 5 when filling down the columns.
        const int column = across ? slot % m_columns : slot / m_rowsPerColumn;
        const int row = across ? slot / m_columns : slot % m_rowsPerColumn;
        const size_t first = page.objects.size();
        placeBand(m_bands[static_cast<int>(BandKind::Detail)], columnLeft(column),
                  detailTop + row * detailHeight, m_record, page);
        // placeBand() leaves copy at 0, so each object of this label is stamped with the copy it
        // shows.
        for (size_t i = first; i < page.objects.size(); ++i)
            page.objects[i].copy = m_copy;
        // recordCount counts labels placed, each copy of a row counting once.
        ++page.recordCount;
        labelDone();
    }

    // Column footers sit below the full grid of rows, at the same height whether or not the page
    // is full. The footer is anchored on the bottom margin.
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
    // A band of no height places nothing.
    if (band.band->height <= 0)
        return;
    for (const CompiledElement& c : band.elements) {
        const ReportElement& e = *c.element;
        const QRect box(left + e.left, top + e.top, e.width, e.height);
        // A turned element is laid out upright in its own box; its objects carry the turn.
        const size_t first = page.objects.size();
        DrawObject object;
        object.element = static_cast<qint16>(c.position);
        object.record = record;
        object.box = box;
        // The pivot is the centre of the element's whole box, and every object placed for the
        // element below takes that turn.
        if (e.rotation != Rotation::None) {
            object.rotation = e.rotation;
            object.pivot = ObjectRotation::pivotOf(box);
        }
        object.colour = e.colour.resolved();
        // A shape other than a rectangle fills its own outline.
        const ElementKindInfo& kind = e.kindInfo();
        // There is no fill for a transparent element, for kinds without a background, or for an
        // ellipse or rounded rectangle, which placeShape() fills within its outline.
        if (!e.transparent && kind.hasFill && !(kind.hasShape && e.shape != ShapeKind::Rectangle)) {
            DrawObject fill = object;
            fill.kind = DrawObject::Kind::Fill;
            fill.colour = e.background.resolved();
            page.objects.push_back(fill);
        }
        switch (e.kind) {
        case ElementKind::Caption:
        case ElementKind::Memo:
        case ElementKind::FieldText:
            placeText(c, object, kind.hasCaption ? e.caption : m_pipeline.value(c.field), page);
            break;
        case ElementKind::Barcode:
            placeBarcode(c, object, m_pipeline.value(c.field), page);
            break;
        case ElementKind::Line:
            object.kind = DrawObject::Kind::Line;
            object.pen = e.penWidth;
            object.box = QRect(box.left(), box.top() + box.height() / 2, box.width(), 0);
            if (e.width < e.height) // a vertical line
                object.box = QRect(box.left() + box.width() / 2, box.top(), 0, box.height());
            page.objects.push_back(object);
            break;
        case ElementKind::Shape:
            placeShape(e, object, page);
            break;
        case ElementKind::Picture:
            // A picture without a resolved field (c.field below 0) passes an empty value to the
            // store.
            placePicture(e, object, c.field >= 0 ? m_pipeline.value(c.field) : QString(), page);
            break;
        case ElementKind::CheckBox:
            placeCheckBox(e, object, m_pipeline.value(c.field), page);
            break;
        }
        if (e.rotation != Rotation::None)
            for (size_t i = first; i < page.objects.size(); ++i) {
                page.objects[i].rotation = object.rotation;
                page.objects[i].pivot = object.pivot;
            }
    }
}

void PageBuilder::placeText(const CompiledElement& compiled, const DrawObject& object,
                            const QString& text, Page& page) const
{
    DrawObject run = object;
    run.kind = DrawObject::Kind::Text;
    run.style = static_cast<qint16>(compiled.style);
    if (!compiled.setText) {
        // One line in the box, cut at its edges: the text of single-line boxes.
        run.text = text;
        page.objects.push_back(std::move(run));
        return;
    }
    // Captions use the lines fitted at compile time; field texts are fitted for each label.
    const TextFitter::Result fitted =
        compiled.captionLines ? *compiled.captionLines : m_fitter.fit(compiled.fitting, text);
    // A shrunk text switches to the style compiled for the point size the fitter chose. When no
    // size matches, it keeps the element's own style.
    for (const auto& [size, style] : compiled.sizeStyles)
        if (size == fitted.pointSize)
            run.style = static_cast<qint16>(style);
    const QRect box = object.box;
    for (int i = 0; i < fitted.lines.size(); ++i) {
        // Lines step down by lineHeight, each textHeight tall. In a 10 mm box with a 4.5 mm step
        // and 4 mm text, lines start at 0, 4.5 and 9 mm, and the third is left out because 13 > 10
        // mm. box.bottom() + 1 is the far edge, since QRect's bottom is inclusive.
        const int top = box.top() + i * fitted.lineHeight;
        // Lines that start below the box are left out; the first always prints, cut if need be.
        if (i > 0 && top + fitted.textHeight > box.bottom() + 1)
            break;
        // An empty line prints nothing but still takes its place, so the lines after it stay where
        // they are.
        if (fitted.lines[i].isEmpty())
            continue;
        DrawObject line = run;
        // The line's box is capped at the element's height, so a first line taller than the box is
        // cut.
        line.box = QRect(box.left(), top, box.width(), qMin(fitted.textHeight, box.height()));
        line.text = fitted.lines[i];
        page.objects.push_back(std::move(line));
    }
}

void PageBuilder::placeShape(const ReportElement& e, const DrawObject& object, Page& page) const
{
    // A plain rectangle is only its frame here, because placeBand() has already pushed its
    // background.
    if (e.shape == ShapeKind::Rectangle) {
        DrawObject frame = object;
        frame.kind = DrawObject::Kind::Frame;
        frame.pen = e.penWidth;
        page.objects.push_back(frame);
        return;
    }
    DrawObject shape = object;
    shape.kind = DrawObject::Kind::Shape;
    shape.shape = e.shape == ShapeKind::Ellipse ? DrawObject::ShapeKind::Ellipse
                                                : DrawObject::ShapeKind::RoundedRectangle;
    // The radius is capped at half the smaller side: a 20 × 8 mm shape asking for 5 mm gets 4 mm.
    shape.radius = qMin(e.cornerRadius, qMin(e.width, e.height) / 2);
    // The fill is pushed first and the outline after it, both as Shape objects, with pen 0 marking
    // the filled one. A pen width of 0 draws no outline.
    if (!e.transparent) {
        DrawObject fill = shape;
        fill.pen = 0;
        fill.colour = e.background.resolved();
        page.objects.push_back(fill);
    }
    if (e.penWidth > 0) {
        shape.pen = e.penWidth;
        page.objects.push_back(shape);
    }
}

void PageBuilder::placePicture(const ReportElement& e, const DrawObject& object,
                               const QString& value, Page& page) const
{
    const int index = m_pictures->indexFor(e.picture, value);
    if (index < 0)
        return; // nothing to draw: problems() says why
    const PagePicture& picture = m_pictures->at(index);
    const QRect box = object.box;
    QRect target = box;
    const QSizeF natural = picture.naturalSize;
    // Stretch, or a picture of unknown size, fills the whole box. KeepAspect always scales to the
    // box; other fits keep the natural size and only shrink a picture that is larger than the box,
    // keeping its aspect. The result is centred: a 40 × 20 mm picture in a 30 × 30 mm box with
    // KeepAspect becomes 30 × 15 mm, 7.5 mm below the box's top.
    if (e.picture.fit != PictureFit::Stretch && natural.width() > 0 && natural.height() > 0) {
        QSizeF size = natural;
        if (e.picture.fit == PictureFit::KeepAspect || size.width() > box.width() ||
            size.height() > box.height())
            size = natural.scaled(QSizeF(box.size()), Qt::KeepAspectRatio);
        const int w = qRound(size.width());
        const int h = qRound(size.height());
        target =
            QRect(box.left() + (box.width() - w) / 2, box.top() + (box.height() - h) / 2, w, h);
    }
    DrawObject drawn = object;
    drawn.kind = DrawObject::Kind::Picture;
    drawn.picture = index;
    drawn.box = target;
    // The object's text carries the picture's name.
    drawn.text = picture.name;
    page.objects.push_back(std::move(drawn));
}

bool PageBuilder::isTicked(const QString& value)
{
    // After trimming, the value ticks the box if it is true, t, y or yes in any case, or any
    // number other than zero. So 1 and -2.5 tick, while 0, no, an empty value or other words do
    // not.
    const QString v = value.trimmed();
    if (v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
        v.compare(QLatin1String("t"), Qt::CaseInsensitive) == 0 ||
        v.compare(QLatin1String("y"), Qt::CaseInsensitive) == 0 ||
        v.compare(QLatin1String("yes"), Qt::CaseInsensitive) == 0)
        return true;
    bool number = false;
    const double n = v.toDouble(&number);
    return number && n != 0;
}

void PageBuilder::placeCheckBox(const ReportElement& e, const DrawObject& object,
                                const QString& value, Page& page) const
{
    // A square box of the element's smaller side at its left edge, centred on its height.
    const QRect box = object.box;
    const int side = qMin(box.width(), box.height());
    const QRect square(box.left(), box.top() + (box.height() - side) / 2, side, side);
    DrawObject frame = object;
    frame.kind = DrawObject::Kind::Frame;
    frame.box = square;
    frame.pen = e.penWidth;
    // The frame is drawn whether or not the box is ticked.
    page.objects.push_back(frame);
    if (!isTicked(value))
        return;
    DrawObject mark = frame;
    mark.kind = DrawObject::Kind::CheckMark;
    // A 6 mm square gets a 1 mm inset on each side, giving a 4 mm mark, and a pen of at least 0.6
    // mm.
    const int inset = side / 6;
    mark.box = square.adjusted(inset, inset, -inset, -inset);
    mark.pen = qMax(e.penWidth, side / 10);
    mark.text = e.checkStyle == CheckStyle::Tick ? QStringLiteral("tick") : QStringLiteral("cross");
    page.objects.push_back(std::move(mark));
}

void PageBuilder::placeBarcode(const CompiledElement& compiled, const DrawObject& object,
                               const QString& data, Page& page) const
{
    const ReportElement& e = *compiled.element;
    const QRect box = object.box;
    const qint64 record = object.record;
    DrawObject marker = object;
    marker.kind = DrawObject::Kind::Barcode;
    marker.text = data;
    // The marker goes in first, so the bars follow it and complete() can take the label's copy
    // from the object just before them.
    page.objects.push_back(marker);

    BarcodePlacement::Target target;
    target.box = box;
    target.moduleWidth = e.barcode.barWidth;
    // The digits' line height is the font's size in micrometres times 1.15; with no digits, the
    // height is 0.
    target.digitHeight = e.barcode.humanReadable
                             ? qRound(e.font.pointSize * Units::MicrometresPerPoint * DigitLineEms)
                             : 0;
    target.prototype.element = marker.element;
    target.prototype.record = record;
    target.prototype.colour = marker.colour;
    // A 2-D code's bars join the page when it is completed, after the element's turn was set.
    target.prototype.rotation = marker.rotation;
    target.prototype.pivot = marker.pivot;
    target.digitStyle = static_cast<qint16>(compiled.digitStyle);

    // A code found in the cache is placed at once. Refused encodings are cached too, so they are
    // not retried.
    QString key = cacheKey(e.barcode, data);
    if (auto found = m_barcodes.find(key); found != m_barcodes.end()) {
        if (found->second)
            BarcodePlacement::place(*found->second.symbol, target, page.objects);
        return; // a refused code: the box stays empty and the rest of the label prints
    }
    // Linear codes cost less to encode than a hand-over to another thread: encoded here.
    const Symbology* symbology = Symbology::find(e.barcode.symbology);
    // An unknown symbology also takes this path and is left to the encoder.
    if (!symbology || symbology->shape != Symbology::Shape::Matrix) {
        const BarcodeEncoding encoding = BarcodeEncoder::encode(e.barcode, data);
        // When the cache is full, it is emptied entirely rather than losing a single entry.
        if (m_barcodes.size() >= MaxCachedBarcodes)
            m_barcodes.clear();
        m_barcodes.emplace(std::move(key), encoding);
        if (encoding)
            BarcodePlacement::place(*encoding.symbol, target, page.objects);
        return;
    }
    // A new 2-D code is encoded on the thread pool while the page's other labels are laid out
    // (and, in a job, while the page before is written); its bars join the page, in their place,
    // when the page is completed.
    PendingBarcode pending;
    // position is where the bars will go: right after the marker just pushed.
    pending.position = page.objects.size();
    pending.target = target;
    pending.key = std::move(key);
    // The task gets its own copies of the settings and the data, so it reads nothing of the
    // element or the builder. The cache is filled only in complete(), so the same new code twice
    // on one page is encoded twice.
    pending.encoding = QtConcurrent::run(
        [settings = e.barcode, data] { return BarcodeEncoder::encode(settings, data); });
    m_pendingBarcodes.push_back(std::move(pending));
}

QString PageBuilder::cacheKey(const BarcodeSettings& settings, const QString& data)
{
    // The NUL between symbology and data keeps the two apart, so moving characters from one to the
    // other gives a different key.
    QString key = settings.symbology;
    key += QChar(0);
    key += data;
    return key;
}

void PageBuilder::complete(Page& page)
{
    if (m_pendingBarcodes.empty())
        return;
    std::vector<DrawObject> merged;
    // The 64 objects per pending code are only an allowance for its bars.
    merged.reserve(page.objects.size() + m_pendingBarcodes.size() * 64);
    size_t next = 0;
    // Pending codes are in page order with rising positions, so the objects between them are moved
    // across once, in order.
    for (PendingBarcode& pending : m_pendingBarcodes) {
        std::move(page.objects.begin() + static_cast<std::ptrdiff_t>(next),
                  page.objects.begin() + static_cast<std::ptrdiff_t>(pending.position),
                  std::back_inserter(merged));
        next = pending.position;
        // result() blocks until this code's encoding has finished.
        const BarcodeEncoding encoding = pending.encoding.result();
        if (m_barcodes.size() >= MaxCachedBarcodes)
            m_barcodes.clear();
        // emplace leaves any entry already under the key, such as one from the same code earlier
        // on the page.
        m_barcodes.emplace(pending.key, encoding);
        if (!encoding)
            continue; // a refused code: the box stays empty and the rest of the label prints
        // The bars belong to the copy of the label their marker (just before them) belongs to.
        const qint32 copy = merged.empty() ? 0 : merged.back().copy;
        const size_t first = merged.size();
        BarcodePlacement::place(*encoding.symbol, pending.target, merged);
        for (size_t i = first; i < merged.size(); ++i)
            merged[i].copy = copy;
    }
    std::move(page.objects.begin() + static_cast<std::ptrdiff_t>(next), page.objects.end(),
              std::back_inserter(merged));
    // The merged list replaces the page's objects, and the emptied pending list leaves the next
    // startNext() nothing to wait for.
    page.objects.swap(merged);
    m_pendingBarcodes.clear();
}

} // namespace shelvix::report
