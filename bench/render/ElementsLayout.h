#pragma once

#include "report/model/ReportLayout.h"

namespace shelvix::bench {

// A shelf label as a store designs it with the richer elements: a logo picture (decoded once a
// job), a red burst shape with its caption, the item's name wrapped and shrunk to fit, the price,
// a QR code of the scan code and a rounded outline, on the built-in A4 sheet of 3 x 7 labels.
report::ReportLayout elementsLayout();

} // namespace shelvix::bench
