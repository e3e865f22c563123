#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <vector>

namespace shelvix::report {

// One barcode symbology the engine draws, under the name a template stores. The template reader,
// the designer's symbology box and the encoder all read this one table.
struct Symbology
{
    enum class Shape
    {
        Linear, // bars stretched to the box's height, digits under them
        EanUpc, // linear, with guard bars reaching down between the digits
        Matrix, // square modules (2-D and stacked symbols), centred in the box
    };

    QString name;   // as stored in the template: "EAN-13", "QR Code"...
    int zintId = 0; // the library's symbology number; 0 for EAN-13, which we encode ourselves
    Shape shape = Shape::Linear;
    QString sample; // data the designer draws the symbol with while the layout is designed

    // Every symbology, EAN-13 first.
    static const std::vector<Symbology>& all();
    // The symbology of that name (exact spelling), or null.
    static const Symbology* find(QStringView name);
    static QStringList names();
};

} // namespace shelvix::report
