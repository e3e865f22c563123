/*
 * Describes each column of the POS stock, stock-price and price-level tables, and of the scan-code
 * query's result, as an entry of name, field type, size and a final flag. It also gives the
 * subsets of stock and price columns that are read, and the two-part text the scan-code query
 * starts with. Each function builds a new list on every call, so a caller may keep or change what
 * it gets without touching anything shared. The header asks for the entries in the order the
 * tables open with, so a new column goes in the place the table has it.
 */
#include "PosTableFields.h"

namespace PosTableFields {

// Text and FixedText entries carry a width, for example 15 for M_PLUCODE, 40 for M_DESC and 56 for
// M_PLULINKID. Float, DateTime, SmallInt, Integer and Blob entries carry 0. M_PLUCODE is the only
// entry here with its last flag set.
FieldDefs stock()
{
    return {
        {QStringLiteral("M_PLUCODE"), FieldType::Text, 15, true},
        {QStringLiteral("M_SHORTDESC"), FieldType::Text, 20, false},
        {QStringLiteral("M_DESC"), FieldType::Text, 40, false},
        {QStringLiteral("M_ODESC"), FieldType::Text, 40, false},
        {QStringLiteral("M_BARCODE"), FieldType::Text, 40, false},
        {QStringLiteral("M_LINKCODE"), FieldType::Text, 40, false},
        {QStringLiteral("M_ALU"), FieldType::Text, 40, false},
        {QStringLiteral("M_REMARK"), FieldType::Text, 40, false},
        {QStringLiteral("M_UNITCOST"), FieldType::Float, 0, false},
        {QStringLiteral("M_SHELF"), FieldType::Text, 20, false},
        {QStringLiteral("M_RECVPACK"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_SALEPACK"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_STOCKPACK"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_RECVUNIT"), FieldType::Float, 0, false},
        {QStringLiteral("M_SALEUNIT"), FieldType::Float, 0, false},
        {QStringLiteral("M_ORDQTY"), FieldType::Float, 0, false},
        {QStringLiteral("M_MINLEVEL"), FieldType::Float, 0, false},
        {QStringLiteral("M_NORMLEVEL"), FieldType::Float, 0, false},
        {QStringLiteral("M_MAXLEVEL"), FieldType::Float, 0, false},
        {QStringLiteral("M_ACTIVE"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_DISCOUNT"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_COMMISSION"), FieldType::Float, 0, false},
        {QStringLiteral("M_EXPIRE"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_TAX1"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_TAX2"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_TAX3"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_TAX4"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_UPDATE"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_CREATE"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_TYPE"), FieldType::FixedText, 2, false},
        {QStringLiteral("M_PHOTO"), FieldType::Blob, 0, false},
        {QStringLiteral("M_CS"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_CS_ROW"), FieldType::SmallInt, 0, false},
        {QStringLiteral("M_CS_COL"), FieldType::SmallInt, 0, false},
        {QStringLiteral("M_GROUP"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_DEPARTMENT"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_CATEGORY"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_BRAND"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_PLULINKID"), FieldType::Text, 56, false},
        {QStringLiteral("M_COLOR"), FieldType::Text, 10, false},
        {QStringLiteral("M_SIZE"), FieldType::Text, 10, false},
        {QStringLiteral("M_POINT"), FieldType::Float, 0, false},
        {QStringLiteral("M_ORDERCOST"), FieldType::Float, 0, false},
        {QStringLiteral("M_COST_EFFECT"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_PHOTO_NAME"), FieldType::Text, 20, false},
        {QStringLiteral("M_SN"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_NO_RECEIPT"), FieldType::Float, 0, false},
        {QStringLiteral("M_POINT_COLLECT"), FieldType::Float, 0, false},
        {QStringLiteral("M_QTY_PER_RCPT"), FieldType::Integer, 0, false},
        {QStringLiteral("M_SALESPERSON"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_BELOWCOST"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_USER"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_UPDATE_COST"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_UNITCOST_OLD"), FieldType::Float, 0, false},
        {QStringLiteral("M_UNITCOST_FROM"), FieldType::Text, 20, false},
        {QStringLiteral("M_STATUS"), FieldType::Text, 20, false},
        {QStringLiteral("M_PROMTYPE"), FieldType::FixedText, 2, false},
        {QStringLiteral("M_PROMCODE"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_PROMDESC"), FieldType::Text, 20, false},
        {QStringLiteral("M_DEFAULT_SUPPLIER"), FieldType::FixedText, 6, false},
    };
}

// Four entries have the last flag set: M_PLUCODE, M_LINKCODE, M_LEVEL and M_PLULINKID. M_PLULINKID
// sits after the discount fields, not at the front. M_PROMTYPE is 6 wide here but 2 wide in
// stock(), so a name shared by two tables does not carry the same width.
FieldDefs stockPrice()
{
    return {
        {QStringLiteral("M_PLUCODE"), FieldType::Text, 15, true},
        {QStringLiteral("M_LINKCODE"), FieldType::Text, 40, true},
        {QStringLiteral("M_LEVEL"), FieldType::FixedText, 6, true},
        {QStringLiteral("M_PRICE"), FieldType::Float, 0, false},
        {QStringLiteral("M_DATEFROM"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_DATETO"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMEFROM"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMETO"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_DISCPRICE"), FieldType::Float, 0, false},
        {QStringLiteral("M_DATEACTIVE"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_TIMEACTIVE"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_QTY"), FieldType::Float, 0, false},
        {QStringLiteral("M_OFQTY"), FieldType::Float, 0, false},
        {QStringLiteral("M_PROFIT"), FieldType::Float, 0, false},
        {QStringLiteral("M_MARKUP"), FieldType::Float, 0, false},
        {QStringLiteral("M_MARKDOWN"), FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPERC"), FieldType::Float, 0, false},
        {QStringLiteral("M_DISCAMT"), FieldType::Float, 0, false},
        {QStringLiteral("M_PLULINKID"), FieldType::Text, 56, true},
        {QStringLiteral("M_MIX_MATCH"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_USER"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_UPDATE_PRICE"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_PRICE_OLD"), FieldType::Float, 0, false},
        {QStringLiteral("M_PRICE_FROM"), FieldType::Text, 20, false},
        {QStringLiteral("M_USER_DISCPRICE"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_UPDATE_DISCPRICE"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_DISCPRICE_OLD"), FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPRICE_FROM"), FieldType::Text, 20, false},
        {QStringLiteral("M_STATUS"), FieldType::Text, 20, false},
        {QStringLiteral("M_DATEACTIVE2"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_DATEFROM2"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_DATETO2"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMEACTIVE2"), FieldType::FixedText, 1, false},
        {QStringLiteral("M_TIMEFROM2"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_TIMETO2"), FieldType::DateTime, 0, false},
        {QStringLiteral("M_DISCAMT2"), FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPRICE2"), FieldType::Float, 0, false},
        {QStringLiteral("M_DISCPERC2"), FieldType::Float, 0, false},
        {QStringLiteral("M_PROMTYPE"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_PROMCODE"), FieldType::FixedText, 6, false},
        {QStringLiteral("M_PROMDESC"), FieldType::Text, 20, false},
    };
}

// Price level codes are 6 wide, the same as M_LEVEL in stockPrice(). Only M_CODE has its last flag
// set.
FieldDefs priceLevel()
{
    return {
        {QStringLiteral("M_CODE"), FieldType::FixedText, 6, true},
        {QStringLiteral("M_DESC"), FieldType::Text, 20, false},
        {QStringLiteral("M_ODESC"), FieldType::Text, 20, false},
    };
}

// Every name here also appears in stock(). The list names the three codes an item can be found by,
// the link id, the descriptions, the unit, cost and levels, and the classification fields. It
// leaves out columns such as M_REMARK, M_PHOTO and the tax flags.
QStringList stockFieldsRead()
{
    return {
        QStringLiteral("M_PLUCODE"),   QStringLiteral("M_ALU"),        QStringLiteral("M_BARCODE"),
        QStringLiteral("M_PLULINKID"), QStringLiteral("M_DESC"),       QStringLiteral("M_SHORTDESC"),
        QStringLiteral("M_ODESC"),     QStringLiteral("M_STOCKPACK"),  QStringLiteral("M_UNITCOST"),
        QStringLiteral("M_ORDQTY"),    QStringLiteral("M_MINLEVEL"),   QStringLiteral("M_NORMLEVEL"),
        QStringLiteral("M_GROUP"),     QStringLiteral("M_DEPARTMENT"), QStringLiteral("M_CATEGORY"),
        QStringLiteral("M_BRAND"),     QStringLiteral("M_COLOR"),      QStringLiteral("M_SIZE"),
    };
}

// Every name here comes from stockPrice(): the link id and the level, the normal price, then for
// each of the two offers its active flag, discount price and date range. None of the time fields
// are in the list.
QStringList stockPriceFieldsRead()
{
    return {
        QStringLiteral("M_PLULINKID"),   QStringLiteral("M_LEVEL"),
        QStringLiteral("M_PRICE"),       QStringLiteral("M_DATEACTIVE"),
        QStringLiteral("M_DISCPRICE"),   QStringLiteral("M_DATEFROM"),
        QStringLiteral("M_DATETO"),      QStringLiteral("M_DATEACTIVE2"),
        QStringLiteral("M_DISCPRICE2"),  QStringLiteral("M_DATEFROM2"),
        QStringLiteral("M_DATETO2"),
    };
}

// SCAN_CODE and NAME are the aliases that the query text gives to a code column and a description
// column. M_PLULINKID is 56 wide, as in the stock tables. No entry has the last flag set.
FieldDefs scanCodes()
{
    return {
        {QStringLiteral("SCAN_CODE"), FieldType::Text, 40, false},
        {QStringLiteral("NAME"), FieldType::Text, 40, false},
        {QStringLiteral("M_PLULINKID"), FieldType::Text, 56, false},
    };
}

// Selects active items (M_Active 'T') through an inner join with the barcode table. Each extra
// barcode becomes Scan_Code and the full description becomes Name, and an active item with no
// barcode row gives no row. The first string ends with "B" and the second starts with "inner", so
// the two must never be joined without a separator between them.
QStringList initialScanQuery()
{
    return {
        QStringLiteral(
            "Select S.M_PlulinkID, B.M_Barcode Scan_Code, S.M_Desc Name From Mas_Stock_Barcode B"),
        QStringLiteral("inner Join Mas_Stock S on S.m_plulinkid=B.m_plulinkid and S.M_Active='T'"),
    };
}

} // namespace PosTableFields
