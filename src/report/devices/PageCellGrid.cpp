/*
 * Turns a page's drawn texts into spreadsheet cells, on a grid of fixed-width columns with one row
 * per distinct top edge. place collects texts, barcodes and ticked check boxes with their columns,
 * groups them into lines by top edge, moves a cell claimed twice to the next free column, and
 * marks texts that read as numbers when conversion is on. Row numbers continue from page to page
 * through m_nextRow. The latest call's line heights and the running column count stay in members
 * for the caller.
 */
#include "report/devices/PageCellGrid.h"

#include <algorithm>
#include <set>
#include <utility>

namespace shelvix::report {

namespace {

struct Placed
{
    Micrometres top;
    Micrometres height;
    int column;
    QString text;
    TextAlignment alignment;
};

// What a ticked check box holds in its cell.
const QString CheckMarkText = QStringLiteral("X");

} // namespace

PageCellGrid::PageCellGrid(Micrometres colSpacing, bool convertNumbers)
    : m_colSpacing(qMax<Micrometres>(1, colSpacing)), m_convertNumbers(convertNumbers)
{
}

int PageCellGrid::columnsFor(Micrometres pageWidth, Micrometres colSpacing)
{
    const Micrometres spacing = qMax<Micrometres>(1, colSpacing);
    // Rounds up. A page 210000 wide with the 16934 spacing needs 13 columns, since 12 reach only
    // 203208; a zero width still gives 1.
    return qMax(1, (pageWidth + spacing - 1) / spacing);
}

bool PageCellGrid::looksNumeric(const QString& text, double& value)
{
    const QString t = text.trimmed();
    // A text with surrounding spaces stays text.
    if (t.isEmpty() || t != text)
        return false;
    int digits = 0;
    for (QChar c : t)
        if (c.isDigit())
            ++digits;
    // Texts with twelve or more digits stay text.
    if (digits >= 12)
        return false;
    const int start = t.startsWith(QLatin1Char('-')) ? 1 : 0;
    // A leading zero followed by anything but a point, as in "007" or "-01", keeps the text as
    // text; "0" and "0.5" pass.
    if (t.size() > start + 1 && t[start] == QLatin1Char('0') && t[start + 1] != QLatin1Char('.'))
        return false;
    bool ok = false;
    value = t.toDouble(&ok);
    if (!ok)
        return false;
    // Only texts that read back the same, so nothing is lost.
    return QString::number(value, 'g', 15) == t;
}

std::vector<GridCell> PageCellGrid::place(const Page& page)
{
    std::vector<Placed> placed;
    placed.reserve(page.objects.size() / 2);
    // Element and record of the last barcode seen. Texts drawn after it for the same element and
    // record are its digits and are skipped.
    qint16 barcodeElement = -1;
    qint64 barcodeRecord = -1;
    const DrawObject* previous = nullptr;
    for (const DrawObject& object : page.objects) {
        const DrawObject* before = std::exchange(previous, &object);
        if (object.kind == DrawObject::Kind::CheckMark) {
            // A ticked check box: an "X" in the cell of the box it is drawn in (the frame drawn
            // just before it), so it shares the row of the texts beside it.
            const bool framed = before && before->kind == DrawObject::Kind::Frame &&
                                before->element == object.element &&
                                before->record == object.record && before->copy == object.copy;
            // Without a matching frame just before it, the mark's own box is used.
            const QRect box = framed ? before->box : object.box;
            // The column is the left edge divided by the spacing, with negative edges counted as
            // 0: a left edge of 40000 with spacing 16934 falls in column 2.
            placed.push_back({box.top(), box.height(), qMax(0, box.left()) / m_colSpacing,
                              CheckMarkText, TextAlignment::Left});
            continue;
        }
        if (object.kind == DrawObject::Kind::Barcode) {
            barcodeElement = object.element;
            barcodeRecord = object.record;
        } else if (object.kind != DrawObject::Kind::Text ||
                   (object.element == barcodeElement && object.record == barcodeRecord))
            continue; // not a text, or a barcode's digits: the barcode's cell holds them
        if (object.text.isEmpty())
            continue;
        TextAlignment alignment = TextAlignment::Left;
        // Only texts with a valid style index take that style's alignment; barcodes and the rest
        // stay left-aligned.
        if (object.kind == DrawObject::Kind::Text && page.styles && object.style >= 0 &&
            object.style < static_cast<int>(page.styles->size()))
            alignment = (*page.styles)[object.style].alignment;
        placed.push_back({object.box.top(), object.box.height(),
                          qMax(0, object.box.left()) / m_colSpacing, object.text, alignment});
    }

    // Lines: the distinct top edges, from the top.
    std::vector<Micrometres> tops;
    tops.reserve(placed.size());
    for (const Placed& p : placed)
        tops.push_back(p.top);
    // Sorted and deduplicated so lower_bound below finds each object's own line exactly. Tops that
    // differ by a single micrometre still make separate lines.
    std::sort(tops.begin(), tops.end());
    tops.erase(std::unique(tops.begin(), tops.end()), tops.end());
    m_lineHeights.assign(tops.size(), 0);
    // This page's rows start where the previous page's rows ended.
    m_firstRow = m_nextRow;

    // Drawing order decides who keeps a contested cell.
    std::vector<std::set<int>> taken(tops.size());
    std::vector<GridCell> cells;
    cells.reserve(placed.size());
    for (const Placed& p : placed) {
        const int line =
            static_cast<int>(std::lower_bound(tops.begin(), tops.end(), p.top) - tops.begin());
        m_lineHeights[line] = qMax(m_lineHeights[line], p.height);
        int column = p.column;
        // A cell already claimed pushes the later text right until a free column is found, so the
        // text drawn first keeps its place and nothing is overwritten.
        while (taken[line].count(column))
            ++column;
        taken[line].insert(column);
        GridCell cell;
        cell.row = m_firstRow + line;
        cell.column = column;
        cell.text = p.text;
        cell.alignment = p.alignment;
        cell.isNumber = m_convertNumbers && looksNumeric(cell.text, cell.number);
        m_columns = qMax(m_columns, column + 1);
        cells.push_back(std::move(cell));
    }
    // Sorted back into reading order, row then column, whatever the drawing order was.
    std::sort(cells.begin(), cells.end(), [](const GridCell& a, const GridCell& b) {
        return a.row != b.row ? a.row < b.row : a.column < b.column;
    });
    // An empty page adds no rows.
    m_nextRow += static_cast<int>(tops.size());
    return cells;
}

} // namespace shelvix::report
