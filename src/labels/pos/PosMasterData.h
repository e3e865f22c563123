#pragma once

#include "platform/data/SqlConnection.h"
#include "platform/data/SqlQuery.h"
#include "platform/data/SqlTable.h"

#include <QString>

namespace shelvix::labels {

// The POS master data that the main window holds for its whole life: the connection Database1
// on the alias "QuarvoApp", the stock items tblPLU, their prices tblPLUPrice, the price levels
// tblPriceLevel (in M_CODE order), the extra barcodes tblPLUbarcode and the scan-code query
// qryScanPLU. Nothing here writes to the database.
//
// The members are declared connection first, so that the tables and the query are released
// before it.
class PosMasterData
{
public:
    static constexpr const char* AliasName = "QuarvoApp";
    static constexpr const char* UserName = "KZTDBA";

    // programFolder holds the alias file. Nothing connects yet.
    explicit PosMasterData(const QString& programFolder);
    ~PosMasterData();
    PosMasterData(const PosMasterData&) = delete;
    PosMasterData& operator=(const PosMasterData&) = delete;

    // Connects Database1, then opens tblPLU, tblPLUPrice, tblPriceLevel, qryScanPLU and
    // tblPLUbarcode, in this order. Throws DatabaseError (an unknown alias, an unreachable
    // server, refused credentials, a missing table or field); what opened before is closed.
    void open();
    void close();

    // Replaces the text of qryScanPLU and opens it again.
    void reopenScanQuery(const QStringList& text);

    // Reads ahead, in a few statements, everything that finds of these codes can reach: the
    // stock items by PLU code, barcode and ALU code, the extra barcodes and their items, and the
    // prices of every item read. Finds are then answered without a trip to the server each, as
    // of this moment, until forgetPrefetched(). For the shelf-file import.
    void prefetchItems(const QStringList& codes);
    void forgetPrefetched();

    platform::SqlConnection Database1;
    platform::SqlTable tblPLU;
    platform::SqlTable tblPLUPrice;
    platform::SqlTable tblPriceLevel;
    platform::SqlTable tblPLUbarcode;
    platform::SqlQuery qryScanPLU;
};

} // namespace shelvix::labels
