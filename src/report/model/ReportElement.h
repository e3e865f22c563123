#pragma once

#include "report/model/BarcodeSettings.h"
#include "report/model/ColorRef.h"
#include "report/model/FontSettings.h"
#include "report/model/Micrometres.h"

#include <QString>

namespace shelvix::report {

enum class ElementKind
{
    Caption,
    FieldText,
    Barcode,
    Line,
    Box
};
enum class TextAlignment
{
    Left,
    Center,
    Right
};

// One element of a band. Its box is measured from the left edge of its column and from the top
// of its band. Text elements are single-line boxes of fixed size, clipped to the box.
struct ReportElement
{
    QString name;
    ElementKind kind = ElementKind::Caption;
    QString caption;   // caption text
    QString fieldName; // field text and barcode data
    Micrometres left = 0;
    Micrometres top = 0;
    Micrometres width = 0;
    Micrometres height = 0;
    FontSettings font;
    ColorRef colour;
    TextAlignment alignment = TextAlignment::Left;
    bool transparent = true;
    ColorRef background = ColorRef::white();
    bool autoSize = false;
    bool wordWrap = false;
    Micrometres penWidth = 265; // lines and boxes
    BarcodeSettings barcode;

    bool operator==(const ReportElement&) const = default;
};

} // namespace shelvix::report
