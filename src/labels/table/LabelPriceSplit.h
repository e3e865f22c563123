#pragma once

#include <QString>

namespace shelvix::labels {

class LabelTable;

// The price split of a label row: the whole part and the decimal point with two decimals of the
// price, as the label layouts print them.
namespace LabelPriceSplit {

// The piece of text at the 0-based index when the text is cut at every occurrence of the
// delimiter (a line break inside the text also separates pieces); empty when there is no such
// piece.
QString SplitPiece(const QString& text, const QString& delimiter, int index);

// The calculated-fields step: PRICE_DOLLOR and PRICE_CENT of the row from PRICE (an empty price
// counts as 0), formatted "#0.00" with the regional decimal separator and split at the literal ".".
void calcFields(LabelTable& table);

} // namespace LabelPriceSplit

} // namespace shelvix::labels
