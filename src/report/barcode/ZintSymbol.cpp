#include "report/barcode/ZintSymbol.h"

#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <new>
#include <zint.h>

namespace shelvix::report {

namespace {

// zint's vector output draws one module (X) as two units at scale 1.
constexpr double UnitsPerModule = 2.0;
// The quiet zone around a QR Code, in modules.
constexpr int QrQuietZone = 4;

// QR Code symbols are read straight from zint's module matrix: the vector output adds nothing
// to a grid of square modules but a fifth of the encoding time.
bool readsMatrix(const zint_symbol& symbol)
{
    return symbol.symbology == BARCODE_QRCODE;
}

bool isSet(const zint_symbol& symbol, int row, int column)
{
    return (symbol.encoded_data[row][column >> 3] >> (column & 7)) & 1;
}

} // namespace

void ZintSymbol::Deleter::operator()(zint_symbol* symbol) const
{
    ZBarcode_Delete(symbol);
}

ZintSymbol::ZintSymbol(int zintId, int inputMode) : m_symbol(ZBarcode_Create())
{
    if (!m_symbol)
        throw std::bad_alloc();
    m_symbol->symbology = zintId;
    m_symbol->input_mode = inputMode;
    m_symbol->scale = 1;
    // The symbology's own quiet zones become part of the symbol, so the layout keeps them clear
    // inside the element's box.
    m_symbol->output_options |= BARCODE_QUIET_ZONES;
    m_symbol->show_hrt = 1;
    // QR Code keeps zint's own mask selection (all eight masks scored, the lowest penalty
    // kept): most of a QR symbol's encoding time, but the pattern scanners read best. A fixed
    // mask (option_3) would encode four times as fast.
}

bool ZintSymbol::encode(const QByteArray& data)
{
    m_error.clear();
    int result =
        ZBarcode_Encode(m_symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
    if (result < ZINT_ERROR && !readsMatrix(*m_symbol))
        result = ZBarcode_Buffer_Vector(m_symbol.get(), 0);
    if (result >= ZINT_ERROR || (!m_symbol->vector && !readsMatrix(*m_symbol))) {
        thread_local const QRegularExpression number(QStringLiteral("^(Error|Warning) \\d+: "));
        m_error = QString::fromUtf8(m_symbol->errtxt).remove(number);
        if (m_error.isEmpty())
            m_error = QStringLiteral("the data cannot be encoded");
        return false;
    }
    return true;
}

BarcodeSymbol ZintSymbol::toSymbol(bool matrix, bool guards) const
{
    if (readsMatrix(*m_symbol))
        return fromMatrix(QrQuietZone);
    const zint_vector& vector = *m_symbol->vector;
    BarcodeSymbol symbol;
    symbol.matrix = matrix;
    symbol.width = vector.width / UnitsPerModule;

    // Linear symbols: the bars' height is where the ordinary bars end; EAN and UPC guard bars
    // reach further, into the digits.
    double top = 0;
    double bottom = 0;
    bool first = true;
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        const double rectBottom = r->y + r->height;
        if (first) {
            top = r->y;
            bottom = rectBottom;
            first = false;
        }
        top = std::min<double>(top, r->y);
        bottom = guards ? std::min(bottom, rectBottom) : std::max(bottom, rectBottom);
    }
    const double span = bottom > top ? bottom - top : 1;
    symbol.height = matrix ? vector.height / UnitsPerModule : 1;

    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next) {
        if (r->colour > 0 && r->colour != 7)
            continue; // only the foreground (and black) is dark
        BarcodeSymbol::Bar bar;
        bar.x = r->x / UnitsPerModule;
        bar.width = r->width / UnitsPerModule;
        if (matrix) {
            bar.y = r->y / UnitsPerModule;
            bar.height = r->height / UnitsPerModule;
        } else {
            bar.y = (r->y - top) / span;
            bar.height = std::min<double>(r->height, bottom - r->y) / span;
            bar.guard = guards && r->y + r->height > bottom + 0.01;
        }
        symbol.bars.push_back(bar);
    }
    if (!matrix)
        for (const zint_vector_string* s = vector.strings; s; s = s->next) {
            BarcodeSymbol::Text text;
            const double width = s->width / UnitsPerModule;
            const double anchor = s->x / UnitsPerModule;
            // halign: 0 centred on x, 1 starting at x, 2 ending at x.
            text.x = s->halign == 1 ? anchor : s->halign == 2 ? anchor - width : anchor - width / 2;
            text.width = width;
            text.text = QString::fromUtf8(
                reinterpret_cast<const char*>(s->text),
                static_cast<qsizetype>(std::strlen(reinterpret_cast<const char*>(s->text))));
            symbol.texts.push_back(std::move(text));
        }
    return symbol;
}

BarcodeSymbol ZintSymbol::fromMatrix(int quietZone) const
{
    const zint_symbol& z = *m_symbol;
    BarcodeSymbol symbol;
    symbol.matrix = true;
    symbol.width = z.width + 2 * quietZone;
    symbol.height = z.rows + 2 * quietZone;
    // Dark modules side by side in a row are one bar.
    for (int row = 0; row < z.rows; ++row)
        for (int column = 0; column < z.width;) {
            if (!isSet(z, row, column)) {
                ++column;
                continue;
            }
            int end = column + 1;
            while (end < z.width && isSet(z, row, end))
                ++end;
            BarcodeSymbol::Bar bar;
            bar.x = column + quietZone;
            bar.y = row + quietZone;
            bar.width = end - column;
            bar.height = 1;
            symbol.bars.push_back(bar);
            column = end;
        }
    return symbol;
}

} // namespace shelvix::report
