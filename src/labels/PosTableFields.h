#pragma once

#include "FieldDef.h"

#include <QStringList>

// The fields with which the POS master tables and the scan-code query open, in their order.
namespace PosTableFields {

FieldDefs stock();      // MAS_STOCK (tblPLU)
FieldDefs stockPrice(); // MAS_STOCK_PRICE (tblPLUPrice)
FieldDefs priceLevel(); // MAS_PRICELEVEL (tblPriceLevel)
FieldDefs scanCodes();  // the result of qryScanPLU

// The text of qryScanPLU when the main window is created.
QStringList initialScanQuery();

} // namespace PosTableFields
