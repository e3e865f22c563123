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
    QString symbology;       // a name of the symbology table ("EAN-13", "QR Code", ...)
    QString data;            // as the label shows it
    int module = 2;          // narrow bar or square module, in dots
    int barHeight = 100;     // linear codes: the bars' height, in dots
    bool humanReadable = true;
};

// The command, or nothing when the printer has no command that prints this data exactly as our
// encoder does (a symbology without a command, or an EAN or UPC code whose stored check digit
// is not its check digit: the printer would print the correct one). The caller then draws the
// encoder's bars itself.
std::optional<QByteArray> native(const Request& request);

} // namespace ZplBarcodeCommand

} // namespace shelvix::report
