#pragma once

#include "report/layout/Page.h"
#include "report/model/ReportBand.h"

#include <QByteArray>
#include <QHash>
#include <QPoint>
#include <QSize>
#include <span>

namespace shelvix::report {

// Writes one label of a laid-out page as a ZPL label (^XA … ^XZ) at the printer's resolution.
// Positions are rounded to printer dots once, from the label's own top-left corner. Texts use
// the printer's scalable font, barcodes the printer's own command where it prints the code as
// our encoder does (else the encoder's bars as a graphic field), rules and frames the box
// command, ellipses and rounded boxes their graphic commands, pictures compressed graphic
// fields. Colours print black where they are darker than half grey; lighter fills, which a
// thermal printer cannot print, are left out.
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
    void writeBarsAsGraphic(std::span<const DrawObject> bars, Micrometres module);
    void writeFill(const DrawObject& object);
    void writeLine(const DrawObject& object);
    void writeFrame(const DrawObject& object);
    void writeShape(const DrawObject& object);
    void writeCheckMark(const DrawObject& object);
    void writePicture(const Page& page, const DrawObject& object);
    void origin(const QRect& box);
    void origin(int x, int y);
    QRect dotBox(const QRect& box) const;

    int m_dotsPerInch;
    const ReportBand& m_band;
    QPoint m_origin;
    QByteArray m_out;
    // Graphic fields of pictures already converted, by picture and size in dots.
    QHash<QPair<int, QSize>, QByteArray> m_pictures;
};

} // namespace shelvix::report
