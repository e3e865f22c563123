#pragma once

#include "report/model/Micrometres.h"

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
        // pf8bit: raster pictures are written as PNGs with a palette of at most 256 colours; off
        // writes each picture's file as it is. Drawings (SVG) stay drawings.
        bool eightBitPictures = true;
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
        // ScaleImages: a raster picture finer than pixelsPerInch at the size it is drawn is
        // embedded scaled down to that resolution; off embeds every picture as it is.
        bool scaleImages = true;
        int pixelsPerInch = 96;
    };
    struct Rtf
    {
        bool useTextBox = true; // each text a frame at its place; off: texts as paragraphs
    };
    // Lotus 1-2-3 and Quattro Pro worksheets: a text's column is its left edge divided by the
    // column spacing (16934 micrometres, 16.934 mm), its row its line on the page.
    struct Worksheet
    {
        Micrometres colSpacing = 16934;
    };
    // Both forms of the Excel workbook (ExportFormat::Xlsx, the page grid, and XlsxRows, a label
    // a row); the spacing and row sizing shape the page grid.
    struct Excel
    {
        Micrometres colSpacing = 16934; // page grid: as Worksheet::colSpacing
        bool rowSizing = false;         // page grid: off keeps rows at the default height
        bool autoConvertToNumber = true;
    };
    struct DotMatrix
    {
        int charsPerInch = 10;
        int linesPerInch = 6;
        bool continuousPaper = false; // off: a form feed ends each page
        // A printer queue that also receives the text as a raw job; a port of the old systems
        // (LPT1..., COM1..., PRN) or nothing means the file only.
        QString port = QStringLiteral("LPT1");
    };

    // A thermal label printer: its resolution, and where the job goes besides the file.
    struct Zpl
    {
        int dotsPerInch = 203; // 203, 300 or 600
        // A raw printer queue of the print service, or a network printer's raw port as
        // socket://HOST:PORT; nothing means the file only.
        QString port;

        static bool isResolution(int dotsPerInch)
        {
            return dotsPerInch == 203 || dotsPerInch == 300 || dotsPerInch == 600;
        }
    };

    Html html;
    Html xhtml;
    Graphic graphic;
    Pdf pdf;
    Rtf rtf;
    Worksheet lotus;
    Worksheet quattro;
    Excel excel;
    DotMatrix dotMatrix;
    Zpl zpl;
};

} // namespace shelvix::report
