#pragma once

#include "report/model/ElementKind.h"
#include "report/model/Micrometres.h"

#include <span>

namespace shelvix::report {

// What each element kind is and can carry, in one place: the template reader and writer, the
// designer's palette, defaults and property panel, the page builder and the devices ask this
// table rather than naming kinds. A new kind is a value in ElementKind and an entry here; the
// code that draws it (PageBuilder) is the only place that switches on kinds.
struct ElementKindInfo
{
    ElementKind kind;
    const char* word;          // the kind's word in a template
    int templateVersion;       // the first template version that knows the word
    const char* paletteLabel;  // the designer palette's button
    const char* paletteAction; // the palette button's object name
    const char* namePrefix;    // new elements are named prefix + number: "ppLabel3"
    // A new element from the palette.
    Micrometres defaultWidth;
    Micrometres defaultHeight;
    const char* defaultField;   // nullptr: none
    const char* defaultCaption; // nullptr: none

    // Capabilities.
    bool hasText;      // prints a text in its font, colour and alignment, wrapped or fitted
    bool hasCaption;   // the text is the element's own caption (else a field's value)
    bool wraps;        // always wraps its text in the box (a memo's paragraphs)
    bool takesField;   // may take its value from a data field
    bool hasPen;       // drawn with a pen of a width and colour
    bool hasShape;     // an outline of a ShapeKind, with corners and a fill
    bool hasFill;      // an opaque background fills the box (a shape's own outline aside)
    bool hasPicture;   // shows a picture file
    bool isBarcode;    // bars and digits of a symbology
    bool isCheckMark;  // a mark that shows whether its field is set
    int workbookWidth; // characters of its column in a label-a-row workbook; 0: no column
};

namespace ElementKinds {

const ElementKindInfo& of(ElementKind kind);
// Every kind, in the order of the enumeration (the designer's palette shows them so).
std::span<const ElementKindInfo> all();

} // namespace ElementKinds

} // namespace shelvix::report
