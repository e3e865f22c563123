#include "report/layout/BarcodePlacement.h"

#include <algorithm>
#include <unordered_map>

namespace shelvix::report {

namespace BarcodePlacement {

namespace {

void addBar(std::vector<DrawObject>& objects, const DrawObject& prototype, int x0, int y0, int x1,
            int y1, size_t firstBar)
{
    if (x1 <= x0 || y1 <= y0)
        return;
    // Touching the previous bar of the same row: one rectangle.
    if (objects.size() > firstBar) {
        QRect& last = objects.back().box;
        if (last.top() == y0 && last.bottom() == y1 - 1 && last.right() + 1 == x0) {
            last.setRight(x1 - 1);
            return;
        }
    }
    DrawObject bar = prototype;
    bar.kind = DrawObject::Kind::Fill;
    bar.text.clear();
    bar.box = QRect(x0, y0, x1 - x0, y1 - y0);
    objects.push_back(std::move(bar));
}

} // namespace

void place(const BarcodeSymbol& symbol, const Target& target, std::vector<DrawObject>& objects)
{
    const QRect& box = target.box;
    if (symbol.width <= 0 || symbol.height <= 0 || box.width() <= 0 || box.height() <= 0)
        return;
    double module = std::max(1, target.moduleWidth);
    module = std::min(module, box.width() / symbol.width);
    if (symbol.matrix)
        module = std::min(module, box.height() / symbol.height);
    const double left = box.left() + (box.width() - module * symbol.width) / 2;
    const size_t firstBar = objects.size();

    if (symbol.matrix) {
        // zint gives each row's runs; a run that continues one of the same columns in the row
        // above extends that rectangle downwards, so a 2-D symbol costs fewer rectangles.
        const double top = box.top() + (box.height() - module * symbol.height) / 2;
        std::unordered_map<quint64, size_t> above; // by left and right edge: the last rectangle
        for (const BarcodeSymbol::Bar& b : symbol.bars) {
            const int x0 = qRound(left + b.x * module);
            const int x1 = qRound(left + (b.x + b.width) * module);
            const int y0 = qRound(top + b.y * module);
            const int y1 = qRound(top + (b.y + b.height) * module);
            if (x1 <= x0 || y1 <= y0)
                continue;
            const quint64 columns = (quint64(quint32(x0)) << 32) | quint32(x1);
            const auto found = above.find(columns);
            if (found != above.end() && objects[found->second].box.bottom() + 1 == y0) {
                objects[found->second].box.setBottom(y1 - 1);
                continue;
            }
            DrawObject bar = target.prototype;
            bar.kind = DrawObject::Kind::Fill;
            bar.box = QRect(x0, y0, x1 - x0, y1 - y0);
            above[columns] = objects.size();
            objects.push_back(std::move(bar));
        }
        return;
    }

    const Micrometres digitHeight = symbol.texts.empty() ? 0 : target.digitHeight;
    const Micrometres barHeight = std::max(box.height() / 3, box.height() - digitHeight);
    const Micrometres guardHeight = std::min(box.height(), barHeight + digitHeight / 2);
    for (const BarcodeSymbol::Bar& b : symbol.bars) {
        const int y0 = box.top() + qRound(b.y * barHeight);
        const int y1 = box.top() + (b.guard ? guardHeight : qRound((b.y + b.height) * barHeight));
        addBar(objects, target.prototype, qRound(left + b.x * module), y0,
               qRound(left + (b.x + b.width) * module), y1, firstBar);
    }
    if (digitHeight <= 0)
        return;
    for (const BarcodeSymbol::Text& t : symbol.texts) {
        DrawObject run = target.prototype;
        run.kind = DrawObject::Kind::Text;
        run.style = target.digitStyle;
        run.box = QRect(qRound(left + t.x * module), box.top() + barHeight,
                        qRound(t.width * module), digitHeight);
        // A symbol's only text line (all but EAN and UPC, whose digits sit between the guard
        // bars) is centred under it and may use the box's whole width: in the element's font a
        // GS1 element string is often wider than the symbol.
        if (symbol.texts.size() == 1) {
            run.box.setLeft(box.left());
            run.box.setRight(box.right());
        }
        run.text = t.text;
        objects.push_back(std::move(run));
    }
}

} // namespace BarcodePlacement

} // namespace shelvix::report
