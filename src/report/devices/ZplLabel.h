#pragma once

#include "report/layout/Page.h"
#include "report/model/ReportBand.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QPointF>
#include <QSize>
#include <span>

namespace shelvix::report {

// Writes one label of a laid-out page as a ZPL label (^XA … ^XZ) at the printer's resolution.
// Positions are rounded to printer dots once, from the label's own top-left corner. Texts use
// the printer's scalable font on the label's baselines, aligned, narrowed and cut with that
// font's metrics so they stay in their boxes; barcodes use the printer's own command where it
// prints the code exactly as our encoder does, else the encoder's bars on whole modules of whole
// dots as a graphic field; rules, frames, filled and rounded boxes use the box command; what the
// printer has no exact command for (ellipses, check marks, slanted lines, pictures) is drawn by
// the page painter at the printer's dots into a compressed graphic field. Colours print black
// where they are darker than half grey; lighter ones, which a thermal printer cannot print, are
// left out.
class ZplLabel
{
public:
    // band: the detail band whose elements the label's objects refer to (barcode settings).
    ZplLabel(int dotsPerInch, const ReportBand& band);

    // The label's commands. size: the label's width and length (micrometres); origin: its
    // top-left corner on the page; objects: its drawing objects in drawing order; copies: ^PQ.
    QByteArray write(const Page& page, std::span<const DrawObject> objects, QPoint origin,
                     QSize size, int copies, bool outline);

    int dots(Micrometres length) const;

private:
    void writeText(const Page& page, const DrawObject& object);
    // Writes the barcode whose marker is objects[0]; returns how many objects it used.
    size_t writeBarcode(std::span<const DrawObject> objects);
    void writeBarsAsGraphic(std::span<const DrawObject> bars, Micrometres module, int moduleDots);
    void writeFill(const DrawObject& object);
    void writeLine(const DrawObject& object);
    void writeFrame(const DrawObject& object);
    void writeRoundedBox(const DrawObject& object);
    // Draws the object with the page painter at the printer's dots into a graphic field;
    // pictures are dithered, everything else cut at half grey.
    void writeDrawn(const Page& page, const DrawObject& object);
    // The box drawn by the printer's box command: filled, or its edge `thickness` dots wide.
    void box(const QRect& dots, int thickness, bool filled);
    // The distance from a line's top to its baseline, as a fraction of the font's size.
    double ascent(const Page& page, int style);
    void origin(const QRect& box);
    void origin(int x, int y);
    QRect dotBox(const QRect& box) const;
    // A turned object's pivot in dots from the label's corner.
    QPointF pivotDots(const DrawObject& object) const;

    int m_dotsPerInch;
    const ReportBand& m_band;
    QPoint m_origin;
    QSize m_size;                 // the label's, in dots
    const Page* m_page = nullptr; // the page of the label being written
    QByteArray m_out;
    // Graphic fields of pictures already converted, by picture (and turn) and size in dots.
    QHash<QPair<int, QSize>, QByteArray> m_pictures;
    QHash<int, double> m_ascents; // by text style
};

} // namespace shelvix::report
