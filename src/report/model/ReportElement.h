#pragma once

#include "report/model/BarcodeSettings.h"
#include "report/model/ColorRef.h"
#include "report/model/ElementKinds.h"
#include "report/model/FontSettings.h"
#include "report/model/Micrometres.h"
#include "report/model/PictureSettings.h"
#include "report/model/Rotation.h"

#include <QString>

namespace shelvix::report {

enum class ShapeKind
{
    Rectangle,
    RoundedRectangle,
    Ellipse
};
enum class CheckStyle
{
    Cross,
    Tick
};
enum class TextAlignment
{
    Left,
    Center,
    Right
};

// One element of a band. Its box is measured from the left edge of its column and from the top
// of its band. Text elements are boxes of fixed size: one line clipped to the box, or lines
// wrapped at word boundaries; shrink to fit lowers the font size (not below minFontSize) until
// the whole text fits the box.
struct ReportElement
{
    QString name;
    ElementKind kind = ElementKind::Caption;
    QString caption;   // caption and memo text; a memo's paragraphs are separated by '\n'
    QString fieldName; // field text, barcode data, check box value, picture file name
    Micrometres left = 0;
    Micrometres top = 0;
    Micrometres width = 0;
    Micrometres height = 0;
    Rotation rotation = Rotation::None; // turned about the box's centre; the box stays upright
    FontSettings font;
    ColorRef colour;
    TextAlignment alignment = TextAlignment::Left;
    bool transparent = true;
    ColorRef background = ColorRef::white();
    bool autoSize = false;
    bool wordWrap = false;
    bool shrinkToFit = false;
    double minFontSize = 6;     // points, the smallest size shrink to fit goes to
    int lineSpacing = 100;      // percent of the font's line height
    Micrometres penWidth = 265; // lines, shapes and check boxes
    ShapeKind shape = ShapeKind::Rectangle;
    Micrometres cornerRadius = 2000;
    CheckStyle checkStyle = CheckStyle::Cross;
    PictureSettings picture;
    BarcodeSettings barcode;

    const ElementKindInfo& kindInfo() const { return ElementKinds::of(kind); }
    bool isText() const { return kindInfo().hasText; }
    // Whether the element takes its value from its field (a picture only when that is its
    // source).
    bool usesField() const
    {
        const ElementKindInfo& info = kindInfo();
        return info.takesField && (!info.hasPicture || picture.source == PictureSource::Field);
    }

    bool operator==(const ReportElement&) const = default;
};

} // namespace shelvix::report
