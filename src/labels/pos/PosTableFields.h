#pragma once

#include "platform/data/FieldDef.h"

#include <QStringList>

namespace shelvix::labels {

// The fields with which the POS master tables and the scan-code query open, in their order.
namespace PosTableFields {

platform::FieldDefs stock();      // MAS_STOCK (tblPLU)
platform::FieldDefs stockPrice(); // MAS_STOCK_PRICE (tblPLUPrice)
platform::FieldDefs priceLevel(); // MAS_PRICELEVEL (tblPriceLevel)
platform::FieldDefs scanCodes();  // the result of qryScanPLU

// The fields the program reads from a found stock item and from its price row: the finds fetch
// only these.
QStringList stockFieldsRead();
QStringList stockPriceFieldsRead();

// The text of qryScanPLU when the main window is created.
QStringList initialScanQuery();

} // namespace PosTableFields

} // namespace shelvix::labels
