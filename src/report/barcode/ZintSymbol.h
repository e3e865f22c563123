#pragma once

#include "report/barcode/BarcodeSymbol.h"

#include <QByteArray>
#include <QString>
#include <memory>

struct zint_symbol;

namespace shelvix::report {

// One zint symbol, created for one encoding and freed with it.
//
// zint is a C library whose `zint_symbol` owns heap buffers (the encoded rows, the vector output
// with its linked lists of rectangles and strings) that only ZBarcode_Delete frees. The wrapper
// owns the pointer in a unique_ptr with that deleter, so every path out of an encoding (a refusal,
// an exception while the rectangles are copied) frees it, and it cannot be copied into a double
// free. It is made per encoding and never shared: zint keeps its input options and results in the
// same struct, so one symbol per call is what keeps encodings independent (the preview and a
// job may encode at once). What leaves the wrapper is our own BarcodeSymbol, in module units,
// so no zint type reaches the layout or the devices.
class ZintSymbol
{
public:
    ZintSymbol(int zintId, int inputMode);

    // Encodes the bytes and reads the vector output. False with error() set when zint refuses
    // the data.
    bool encode(const QByteArray& data);
    // zint's own error text, without its "Error NNN: " number.
    QString error() const { return m_error; }
    // The symbol in module units (after a successful encode()).
    BarcodeSymbol toSymbol(bool matrix, bool guards) const;

private:
    BarcodeSymbol fromMatrix(int quietZone) const;

    struct Deleter
    {
        void operator()(zint_symbol* symbol) const;
    };
    std::unique_ptr<zint_symbol, Deleter> m_symbol;
    QString m_error;
};

} // namespace shelvix::report
