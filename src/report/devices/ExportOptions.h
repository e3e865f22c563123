#pragma once

#include <QString>

namespace shelvix::report {

// The export settings of the label print dialog's options component, for the devices that use
// them. Defaults are the dialog's settings.
struct ExportOptions
{
    struct Html
    {
        QString backLink = QStringLiteral("&lt&lt");
        QString forwardLink = QStringLiteral("&gt&gt");
        bool showLinks = true;
        bool singleFileOutput = false;
    };
    struct Graphic
    {
        int pixelsPerInch = 96;
        bool eightBitColour = true; // pf8bit: a 256-colour palette (PNG, BMP, TIFF)
        bool grayScale = false;
    };
    struct Pdf
    {
        bool compress = true;   // FastCompression off: full compression
        bool embedFonts = true; // AutoEmbedFonts
        int pixelsPerInch = 96; // for pictures in the document
    };
    struct Excel
    {
        bool autoConvertToNumber = true;
    };
    struct DotMatrix
    {
        int charsPerInch = 10;
        int linesPerInch = 6;
        bool continuousPaper = false; // off: a form feed ends each page
    };

    Html html;
    Html xhtml;
    Graphic graphic;
    Pdf pdf;
    Excel excel;
    DotMatrix dotMatrix;
};

} // namespace shelvix::report
