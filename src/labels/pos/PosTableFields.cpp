/*
 * Lists the columns that PosMasterData opens its tables and scan-code query with, each as name,
 * field type, size and a final flag. It also lists which stock and price columns are fetched, and
 * the query's starting text. tblPLU, tblPLUPrice and tblPriceLevel take stock(), stockPrice() and
 * priceLevel(), and qryScanPLU takes scanCodes() and initialScanQuery(). tblPLU and tblPLUPrice
 * fetch only the names in stockFieldsRead() and stockPriceFieldsRead(). Every call returns a new
 * list.
 */
#include "labels/pos/PosTableFields.h"

namespace shelvix::labels {

namespace PosTableFields {

// Text and FixedText entries carry a width (M_PLUCODE 15, M_ALU and M_BARCODE 40, M_PLULINKID 56).
// Numeric, DateTime and Blob entries carry 0. M_PLUCODE alone has its last flag set.
platform::FieldDefs stock()
{
    return {
        {QStringLiteral("M_PLUCODE"), platform::FieldType::Text, 15, true},
        {QStringLiteral("M_SHORTDESC"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_DESC"), platform::FieldType::Text, 40, false},
        {QStringLiteral("M_ODESC"), platform::FieldType::Text, 40, false},
        {QStringLiteral("M_BARCODE"), platform::FieldType::Text, 40, false},
        {QStringLiteral("M_LINKCODE"), platform::FieldType::Text, 40, false},
        {QStringLiteral("M_ALU"), platform::FieldType::Text, 40, false},
        {QStringLiteral("M_REMARK"), platform::FieldType::Text, 40, false},
        {QStringLiteral("M_UNITCOST"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_SHELF"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_RECVPACK"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_SALEPACK"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_STOCKPACK"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_RECVUNIT"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_SALEUNIT"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_ORDQTY"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_MINLEVEL"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_NORMLEVEL"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_MAXLEVEL"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_ACTIVE"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_DISCOUNT"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_COMMISSION"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_EXPIRE"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_TAX1"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_TAX2"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_TAX3"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_TAX4"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_UPDATE"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_CREATE"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_TYPE"), platform::FieldType::FixedText, 2, false},
        {QStringLiteral("M_PHOTO"), platform::FieldType::Blob, 0, false},
        {QStringLiteral("M_CS"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_CS_ROW"), platform::FieldType::SmallInt, 0, false},
        {QStringLiteral("M_CS_COL"), platform::FieldType::SmallInt, 0, false},
        {QStringLiteral("M_GROUP"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_DEPARTMENT"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_CATEGORY"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_BRAND"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_PLULINKID"), platform::FieldType::Text, 56, false},
        {QStringLiteral("M_COLOR"), platform::FieldType::Text, 10, false},
        {QStringLiteral("M_SIZE"), platform::FieldType::Text, 10, false},
        {QStringLiteral("M_POINT"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_ORDERCOST"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_COST_EFFECT"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_PHOTO_NAME"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_SN"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_NO_RECEIPT"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_POINT_COLLECT"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_QTY_PER_RCPT"), platform::FieldType::Integer, 0, false},
        {QStringLiteral("M_SALESPERSON"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_BELOWCOST"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_USER"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_UPDATE_COST"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_UNITCOST_OLD"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_UNITCOST_FROM"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_STATUS"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_PROMTYPE"), platform::FieldType::FixedText, 2, false},
        {QStringLiteral("M_PROMCODE"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_PROMDESC"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_DEFAULT_SUPPLIER"), platform::FieldType::FixedText, 6, false},
    };
}

// M_PLUCODE, M_LINKCODE, M_LEVEL and M_PLULINKID have the last flag set. M_PROMTYPE is 6 wide here
// against 2 in stock(), so widths must be read per table, never carried over by name. The second
// offer repeats the first offer's active, date, time, amount, price and percent fields with a "2"
// suffix.
platform::FieldDefs stockPrice()
{
    return {
        {QStringLiteral("M_PLUCODE"), platform::FieldType::Text, 15, true},
        {QStringLiteral("M_LINKCODE"), platform::FieldType::Text, 40, true},
        {QStringLiteral("M_LEVEL"), platform::FieldType::FixedText, 6, true},
        {QStringLiteral("M_PRICE"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_DATEFROM"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_DATETO"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMEFROM"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMETO"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_DISCPRICE"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_DATEACTIVE"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_TIMEACTIVE"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_QTY"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_OFQTY"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_PROFIT"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_MARKUP"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_MARKDOWN"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPERC"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_DISCAMT"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_PLULINKID"), platform::FieldType::Text, 56, true},
        {QStringLiteral("M_MIX_MATCH"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_USER"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_UPDATE_PRICE"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_PRICE_OLD"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_PRICE_FROM"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_USER_DISCPRICE"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_UPDATE_DISCPRICE"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_DISCPRICE_OLD"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPRICE_FROM"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_STATUS"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_DATEACTIVE2"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_DATEFROM2"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_DATETO2"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMEACTIVE2"), platform::FieldType::FixedText, 1, false},
        {QStringLiteral("M_TIMEFROM2"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMETO2"), platform::FieldType::DateTime, 0, false},
        {QStringLiteral("M_DISCAMT2"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPRICE2"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPERC2"), platform::FieldType::Float, 0, false},
        {QStringLiteral("M_PROMTYPE"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_PROMCODE"), platform::FieldType::FixedText, 6, false},
        {QStringLiteral("M_PROMDESC"), platform::FieldType::Text, 20, false},
    };
}

// tblPriceLevel opens with these columns and is ordered by M_CODE. Its codes are 6 wide, as
// M_LEVEL is in stockPrice().
platform::FieldDefs priceLevel()
{
    return {
        {QStringLiteral("M_CODE"), platform::FieldType::FixedText, 6, true},
        {QStringLiteral("M_DESC"), platform::FieldType::Text, 20, false},
        {QStringLiteral("M_ODESC"), platform::FieldType::Text, 20, false},
    };
}

// Every stock column that ItemLookup::fill copies or searches by is named here, as are the
// M_PLUCODE, M_BARCODE, M_ALU and M_PLULINKID finds that prefetchItems makes on tblPLU. A column
// newly read in those places must be added here as well.
QStringList stockFieldsRead()
{
    return {
        QStringLiteral("M_PLUCODE"),  QStringLiteral("M_ALU"),
        QStringLiteral("M_BARCODE"),  QStringLiteral("M_PLULINKID"),
        QStringLiteral("M_DESC"),     QStringLiteral("M_SHORTDESC"),
        QStringLiteral("M_ODESC"),    QStringLiteral("M_STOCKPACK"),
        QStringLiteral("M_UNITCOST"), QStringLiteral("M_ORDQTY"),
        QStringLiteral("M_MINLEVEL"), QStringLiteral("M_NORMLEVEL"),
        QStringLiteral("M_GROUP"),    QStringLiteral("M_DEPARTMENT"),
        QStringLiteral("M_CATEGORY"), QStringLiteral("M_BRAND"),
        QStringLiteral("M_COLOR"),    QStringLiteral("M_SIZE"),
    };
}

// Covers the M_PLULINKID and M_LEVEL pair that fill finds a price by, M_PRICE, and each offer's
// discount price and date range, plus the two active flags. M_PLULINKID is also the column that
// prefetchItems reads prices by.
QStringList stockPriceFieldsRead()
{
    return {
        QStringLiteral("M_PLULINKID"),  QStringLiteral("M_LEVEL"),
        QStringLiteral("M_PRICE"),      QStringLiteral("M_DATEACTIVE"),
        QStringLiteral("M_DISCPRICE"),  QStringLiteral("M_DATEFROM"),
        QStringLiteral("M_DATETO"),     QStringLiteral("M_DATEACTIVE2"),
        QStringLiteral("M_DISCPRICE2"), QStringLiteral("M_DATEFROM2"),
        QStringLiteral("M_DATETO2"),
    };
}

// The aliases Scan_Code and Name, and M_PlulinkID, appear in every text that
// ItemLookup::scanQueryText builds for a known code kind and description choice. A query that
// reopens with other aliases no longer matches these entries.
platform::FieldDefs scanCodes()
{
    return {
        {QStringLiteral("SCAN_CODE"), platform::FieldType::Text, 40, false},
        {QStringLiteral("NAME"), platform::FieldType::Text, 40, false},
        {QStringLiteral("M_PLULINKID"), platform::FieldType::Text, 56, false},
    };
}

// Active items joined to their extra barcodes, each barcode as Scan_Code and the full description
// as Name. Items with no barcode row are left out. The first string ends with "B" and the second
// starts with "inner", so the pieces must be joined with a separator.
QStringList initialScanQuery()
{
    return {
        QStringLiteral(
            "Select S.M_PlulinkID, B.M_Barcode Scan_Code, S.M_Desc Name From Mas_Stock_Barcode B"),
        QStringLiteral("inner Join Mas_Stock S on S.m_plulinkid=B.m_plulinkid and S.M_Active='T'"),
    };
}

} // namespace PosTableFields

} // namespace shelvix::labels
