#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

namespace shelvix::report {

// The printer's own command for a barcode, so its bars land on whole printer dots. Sizes are in
// printer dots; the command is placed with ^FO at the symbol's top-left corner and includes its
// field data (escaped) and ^FS.
namespace ZplBarcodeCommand {

struct Request
{
    QString symbology;   // a name of the symbology table ("EAN-13", "QR Code", ...)
    QString data;        // as the label shows it
    int module = 2;      // narrow bar or square module, in dots
    int barHeight = 100; // linear codes: the bars' height, in dots
    bool humanReadable = true;
    int columns = 0;      // the symbol's width in modules as our encoder made it
    double wideRatio = 3; // two-width codes (Code 39, Interleaved 2 of 5): wide to narrow
};

// The command, or nothing when the printer has no command that prints this data exactly as our
// encoder does: an EAN-13 whose stored check digit is not its check digit (the printer would
// print the correct one), data the command would read differently (an odd number of digits in
// Interleaved 2 of 5, Code 128 data outside printable ASCII), and the symbologies whose commands
// not every printer and renderer of the language carries (EAN-8, UPC-A, UPC-E, GS1-128, ITF-14,
// GS1 DataBar). The caller then draws the encoder's bars itself, on whole printer dots.
std::optional<QByteArray> native(const Request& request);

} // namespace ZplBarcodeCommand

} // namespace shelvix::report
