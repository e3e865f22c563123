/*
 * Holds the constant table of element kinds and answers look-ups by kind. of() reads the table
 * directly at the enumeration's value, so the entries must sit in enumeration order with one entry
 * per kind. Two compile-time checks enforce both, so a reordered or missing entry fails the build
 * instead of handing back another kind's description. all() hands out the whole table as a span.
 */
#include "report/model/ElementKinds.h"

#include <iterator>

namespace shelvix::report {

namespace ElementKinds {

namespace {

// clang-format off
constexpr ElementKindInfo Kinds[] = {
    {.kind = ElementKind::Caption, .word = "caption", .templateVersion = 1,
     .paletteLabel = "Caption", .paletteAction = "addCaption", .namePrefix = "ppLabel",
     .defaultWidth = 20000, .defaultHeight = 4763, .defaultField = nullptr,
     .defaultCaption = "Caption",
     .hasText = true, .hasCaption = true, .wraps = false, .takesField = false, .hasPen = false,
     .hasShape = false, .hasFill = true, .hasPicture = false, .isBarcode = false,
     .isCheckMark = false, .workbookWidth = 6},
    {.kind = ElementKind::FieldText, .word = "field-text", .templateVersion = 1,
     .paletteLabel = "Field text", .paletteAction = "addField", .namePrefix = "ppDBText",
     .defaultWidth = 30000, .defaultHeight = 4763, .defaultField = "NAME",
     .defaultCaption = nullptr,
     .hasText = true, .hasCaption = false, .wraps = false, .takesField = true, .hasPen = false,
     .hasShape = false, .hasFill = true, .hasPicture = false, .isBarcode = false,
     .isCheckMark = false, .workbookWidth = 16},
    {.kind = ElementKind::Barcode, .word = "barcode", .templateVersion = 1,
     .paletteLabel = "Barcode", .paletteAction = "addBarcode", .namePrefix = "ppDBBarCode",
     .defaultWidth = 40000, .defaultHeight = 8000, .defaultField = "SCANCODE",
     .defaultCaption = nullptr,
     .hasText = false, .hasCaption = false, .wraps = false, .takesField = true, .hasPen = false,
     .hasShape = false, .hasFill = true, .hasPicture = false, .isBarcode = true,
     .isCheckMark = false, .workbookWidth = 16},
    {.kind = ElementKind::Line, .word = "line", .templateVersion = 1,
     .paletteLabel = "Line", .paletteAction = "addLine", .namePrefix = "ppLine",
     .defaultWidth = 20000, .defaultHeight = 0, .defaultField = nullptr,
     .defaultCaption = nullptr,
     .hasText = false, .hasCaption = false, .wraps = false, .takesField = false, .hasPen = true,
     .hasShape = false, .hasFill = false, .hasPicture = false, .isBarcode = false,
     .isCheckMark = false, .workbookWidth = 0},
    // Version 1 wrote a rectangle as "box" (TemplateFormat reads it in every version).
    {.kind = ElementKind::Shape, .word = "shape", .templateVersion = 2,
     .paletteLabel = "Shape", .paletteAction = "addBox", .namePrefix = "ppShape",
     .defaultWidth = 20000, .defaultHeight = 10000, .defaultField = nullptr,
     .defaultCaption = nullptr,
     .hasText = false, .hasCaption = false, .wraps = false, .takesField = false, .hasPen = true,
     .hasShape = true, .hasFill = true, .hasPicture = false, .isBarcode = false,
     .isCheckMark = false, .workbookWidth = 0},
    {.kind = ElementKind::Picture, .word = "picture", .templateVersion = 2,
     .paletteLabel = "Picture", .paletteAction = "addPicture", .namePrefix = "ppImage",
     .defaultWidth = 20000, .defaultHeight = 15000, .defaultField = nullptr,
     .defaultCaption = nullptr,
     .hasText = false, .hasCaption = false, .wraps = false, .takesField = true, .hasPen = false,
     .hasShape = false, .hasFill = true, .hasPicture = true, .isBarcode = false,
     .isCheckMark = false, .workbookWidth = 0},
    {.kind = ElementKind::Memo, .word = "memo", .templateVersion = 2,
     .paletteLabel = "Memo", .paletteAction = "addMemo", .namePrefix = "ppMemo",
     .defaultWidth = 30000, .defaultHeight = 10000, .defaultField = nullptr,
     .defaultCaption = "Text",
     .hasText = true, .hasCaption = true, .wraps = true, .takesField = false, .hasPen = false,
     .hasShape = false, .hasFill = true, .hasPicture = false, .isBarcode = false,
     .isCheckMark = false, .workbookWidth = 16},
    {.kind = ElementKind::CheckBox, .word = "check-box", .templateVersion = 2,
     .paletteLabel = "Check box", .paletteAction = "addCheckBox", .namePrefix = "ppCheckBox",
     .defaultWidth = 4000, .defaultHeight = 4000, .defaultField = "PROMO",
     .defaultCaption = nullptr,
     .hasText = false, .hasCaption = false, .wraps = false, .takesField = true, .hasPen = true,
     .hasShape = false, .hasFill = true, .hasPicture = false, .isBarcode = false,
     .isCheckMark = true, .workbookWidth = 6},
};
// clang-format on

// The table is indexed by the kind: one entry for each, in the enumeration's order.
static_assert(std::size(Kinds) == ElementKindCount);
// Checks at compile time that entry i describes the kind whose value is i; for instance Kinds[4]
// must be Shape, the fifth enumerator, and swapping any two entries makes it return false.
constexpr bool inKindOrder()
{
    // The loop runs over the table's own length, which the size assertion above already ties to
    // ElementKindCount.
    for (std::size_t i = 0; i < std::size(Kinds); ++i)
        if (static_cast<std::size_t>(Kinds[i].kind) != i)
            return false;
    return true;
}
// Together with the size check, this makes the direct index in of() right for every kind, with no
// search at run time.
static_assert(inKindOrder());

} // namespace

// Finds a kind by using its value as the index: ElementKind::Memo, value 6, reads Kinds[6], the
// memo entry. The reference points into static storage and stays valid for the program's whole
// life.
const ElementKindInfo& of(ElementKind kind)
{
    return Kinds[static_cast<std::size_t>(kind)];
}

// The span covers all eight entries in enumeration order, Caption first and CheckBox last, and
// refers to the static table itself.
std::span<const ElementKindInfo> all()
{
    // The array converts to a span of its fixed length, so a new entry in the table is seen by
    // every caller with no other change here.
    return Kinds;
}

} // namespace ElementKinds

} // namespace shelvix::report
