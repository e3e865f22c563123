/*
 * Holds the POS master connection, its four tables and the scan-code query. The constructor only
 * ties each one to Database1 and sets its field list, the fields it fetches, the price-level order
 * and the barcode table's required fields; nothing reaches the server until open(). open() and
 * close() bring everything up and down together. prefetchItems chains its reads so that later
 * finds on the stock, barcode and price tables can be answered from what was read.
 */
#include "labels/pos/PosMasterData.h"

#include "labels/pos/PosTableFields.h"

namespace shelvix::labels {

PosMasterData::PosMasterData(const QString& programFolder)
    : Database1(QStringLiteral("Database1")),
      tblPLU(Database1, QStringLiteral("tblPLU"), QStringLiteral("MAS_STOCK"),
             PosTableFields::stock()),
      tblPLUPrice(Database1, QStringLiteral("tblPLUPrice"), QStringLiteral("MAS_STOCK_PRICE"),
                  PosTableFields::stockPrice()),
      tblPriceLevel(Database1, QStringLiteral("tblPriceLevel"), QStringLiteral("MAS_PRICELEVEL"),
                    PosTableFields::priceLevel()),
      tblPLUbarcode(Database1, QStringLiteral("tblPLUbarcode"),
                    QStringLiteral("MAS_STOCK_BARCODE")),
      qryScanPLU(Database1, QStringLiteral("qryScanPLU"), PosTableFields::scanCodes())
{
    Database1.setAliasName(QLatin1String(AliasName));
    Database1.setProgramFolder(programFolder);
    Database1.setUserName(QLatin1String(UserName));
    tblPLU.setFetchedFields(PosTableFields::stockFieldsRead());
    tblPLUPrice.setFetchedFields(PosTableFields::stockPriceFieldsRead());
    tblPriceLevel.setOrderFields({QStringLiteral("M_CODE")});
    tblPLUbarcode.setRequiredFields({QStringLiteral("M_BARCODE"), QStringLiteral("M_PLULINKID")});
    qryScanPLU.setText(PosTableFields::initialScanQuery());
}

PosMasterData::~PosMasterData() = default;

void PosMasterData::open()
{
    try {
        Database1.open();
        tblPLU.open();
        tblPLUPrice.open();
        tblPriceLevel.open();
        qryScanPLU.open();
        tblPLUbarcode.open();
    } catch (...) {
        close();
        throw;
    }
}

void PosMasterData::close()
{
    qryScanPLU.close();
    tblPLUbarcode.close();
    tblPriceLevel.close();
    tblPLUPrice.close();
    tblPLU.close();
    // The connection closes last, after every table and the query.
    Database1.close();
}

void PosMasterData::reopenScanQuery(const QStringList& text)
{
    qryScanPLU.setText(text);
    qryScanPLU.open();
}

void PosMasterData::prefetchItems(const QStringList& codes)
{
    const QString linkId = QStringLiteral("M_PLULINKID");
    // The barcode rows are read first, so their link ids can be fetched from tblPLU. After that,
    // the link ids of every item read so far select the prices to fetch. Reordering these steps
    // would miss items or prices.
    tblPLUbarcode.prefetch(QStringLiteral("M_BARCODE"), codes);
    tblPLU.prefetch(QStringLiteral("M_PLUCODE"), codes);
    tblPLU.prefetch(QStringLiteral("M_BARCODE"), codes);
    tblPLU.prefetch(QStringLiteral("M_ALU"), codes);
    tblPLU.prefetch(linkId, tblPLUbarcode.prefetchedTexts(linkId));
    tblPLUPrice.prefetch(linkId, tblPLU.prefetchedTexts(linkId));
}

void PosMasterData::forgetPrefetched()
{
    tblPLU.forgetPrefetched();
    tblPLUPrice.forgetPrefetched();
    tblPLUbarcode.forgetPrefetched();
}

} // namespace shelvix::labels
