/*
 * Holds the fixed table of barcode symbologies and looks entries up by their stored name. The
 * table is built once, on the first call to all, and find returns pointers into it that stay valid
 * for the rest of the program. A zintId of 0 marks EAN-13, which the encoder handles without zint.
 * The sample data gives the designer something to draw.
 */
#include "report/barcode/Symbology.h"

#include <zint.h>

namespace shelvix::report {

const std::vector<Symbology>& Symbology::all()
{
    using S = Shape;
    // A function-local static, built once on first use; its order is the order that names and the
    // designer show.
    static const std::vector<Symbology> table{
        {QStringLiteral("EAN-13"), 0, S::EanUpc, QStringLiteral("5012345678900")},
        {QStringLiteral("EAN-8"), BARCODE_EANX, S::EanUpc, QStringLiteral("96385074")},
        {QStringLiteral("UPC-A"), BARCODE_UPCA, S::EanUpc, QStringLiteral("036000291452")},
        {QStringLiteral("UPC-E"), BARCODE_UPCE, S::EanUpc, QStringLiteral("01234565")},
        {QStringLiteral("Code 128"), BARCODE_CODE128, S::Linear, QStringLiteral("Shelf 42")},
        {QStringLiteral("GS1-128"), BARCODE_GS1_128, S::Linear,
         QStringLiteral("(01)09501101530003")},
        {QStringLiteral("Code 39"), BARCODE_CODE39, S::Linear, QStringLiteral("SHELF-42")},
        {QStringLiteral("Interleaved 2 of 5"), BARCODE_C25INTER, S::Linear,
         QStringLiteral("12345678")},
        {QStringLiteral("ITF-14"), BARCODE_ITF14, S::Linear, QStringLiteral("15012345678907")},
        {QStringLiteral("GS1 DataBar"), BARCODE_DBAR_OMN, S::Linear,
         QStringLiteral("09501101530003")},
        {QStringLiteral("QR Code"), BARCODE_QRCODE, S::Matrix, QStringLiteral("5012345678900")},
        {QStringLiteral("Data Matrix"), BARCODE_DATAMATRIX, S::Matrix,
         QStringLiteral("5012345678900")},
        {QStringLiteral("PDF417"), BARCODE_PDF417, S::Matrix, QStringLiteral("5012345678900")},
    };
    return table;
}

// A linear scan with exact, case-sensitive comparison; the first match wins, and an unknown or
// empty name gives null.
const Symbology* Symbology::find(QStringView name)
{
    for (const Symbology& s : all())
        if (s.name == name)
            return &s;
    return nullptr;
}

// The names in table order, so EAN-13 comes first.
QStringList Symbology::names()
{
    QStringList list;
    for (const Symbology& s : all())
        list.append(s.name);
    return list;
}

} // namespace shelvix::report
