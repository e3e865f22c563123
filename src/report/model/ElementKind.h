#pragma once

#include <cstddef>

namespace shelvix::report {

// The kinds of report element. What each can carry is in ElementKinds (ElementKinds.h).
enum class ElementKind
{
    Caption,
    FieldText,
    Barcode,
    Line,
    Shape, // rectangle, rounded rectangle or ellipse (the box of earlier templates)
    Picture,
    Memo, // paragraphs of text wrapped in the box
    CheckBox
};
// The number of kinds: tables indexed by the kind check their size against it.
inline constexpr std::size_t ElementKindCount = static_cast<std::size_t>(ElementKind::CheckBox) + 1;

} // namespace shelvix::report
