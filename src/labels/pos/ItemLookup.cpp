/*
 * Fills the label row being added from the POS stock master. The scanned code is searched in the
 * stock column chosen by the code kind; for multiple barcodes it is first turned into a link id
 * through the extra-barcode table. On a find, the store, format and quantity are written, then the
 * item's fields are copied. A price row at the chosen level supplies the normal price, or one of
 * the two offer prices with its date range. Items with a blank link id get placeholder values
 * instead. scanQueryText builds the select text of the scan-code query separately from any lookup.
 */
#include "labels/pos/ItemLookup.h"

#include "labels/pos/Clock.h"
#include "labels/pos/PosMasterData.h"
#include "labels/table/LabelTable.h"
#include "labels/table/LabelText.h"

namespace shelvix::labels {

namespace {

// Any value outside the four kinds, such as -1 when nothing is chosen, gives an empty name, and
// fill reports that as not found.
QString keyField(int codeKind)
{
    switch (codeKind) {
    case ItemLookup::PluCode:
        return QStringLiteral("M_PLUCODE");
    case ItemLookup::AluCode:
        return QStringLiteral("M_ALU");
    case ItemLookup::Barcode:
        return QStringLiteral("M_BARCODE");
    case ItemLookup::MultipleBarcode:
        return QStringLiteral("M_PLULINKID");
    default:
        return {};
    }
}

// Pairs a label field with the stock column copied into it.
struct Copy
{
    const char* label;
    const char* stock;
};

// The item's fields in the order they are written.
constexpr Copy ItemFields[] = {
    {"NAME", "M_DESC"},          {"SHORTDESC", "M_SHORTDESC"},
    {"OTHERDESC", "M_ODESC"},    {"UNIT", "M_STOCKPACK"},
    {"COST", "M_UNITCOST"},      {"ORDER_QTY", "M_ORDQTY"},
    {"MIN_LEVEL", "M_MINLEVEL"}, {"NORM_LEVEL", "M_NORMLEVEL"},
    {"GROUP", "M_GROUP"},        {"DEPARTMENT", "M_DEPARTMENT"},
    {"CATEGORY", "M_CATEGORY"},  {"BRAND", "M_BRAND"},
    {"COLOR", "M_COLOR"},        {"SIZE", "M_SIZE"},
    {"PLUCODE", "M_PLUCODE"},    {"ALUCODE", "M_ALU"},
    {"BARCODE", "M_BARCODE"},
};

void set(LabelTable& table, const char* field, const QString& text)
{
    table.fieldByName(QLatin1String(field)).setAsString(text);
}

// Used when an item's link id is blank. Descriptions read "<Not Found>", the numbers and PRICE
// read 0, and the unit and classification are emptied. PLUCODE, ALUCODE, BARCODE and both dates
// are not written.
void writePlaceholder(LabelTable& table)
{
    const QString notFound = QStringLiteral("<Not Found>");
    const QString zero = QStringLiteral("0");
    set(table, "NAME", notFound);
    set(table, "SHORTDESC", notFound);
    set(table, "OTHERDESC", notFound);
    set(table, "UNIT", QString());
    for (const char* field : {"COST", "ORDER_QTY", "MIN_LEVEL", "NORM_LEVEL"})
        set(table, field, zero);
    for (const char* field : {"GROUP", "DEPARTMENT", "CATEGORY", "BRAND", "COLOR", "SIZE"})
        set(table, field, QString());
    set(table, "PRICE", zero);
}

} // namespace

ItemLookup::ItemLookup(PosMasterData& data, const Clock& clock) : m_data(data), m_clock(clock) {}

ItemLookup::Result ItemLookup::fill(LabelTable& table, const QString& scanCode,
                                    const Choices& choices)
{
    platform::SqlTable& plu = m_data.tblPLU;
    platform::SqlTable& prices = m_data.tblPLUPrice;
    const QString key = keyField(choices.codeKind);

    // If the barcode is not in the extra-barcode table, the scanned text itself is searched as a
    // link id.
    QString code = scanCode;
    if (choices.codeKind == MultipleBarcode &&
        m_data.tblPLUbarcode.locate(QStringLiteral("M_BARCODE"), code))
        code = m_data.tblPLUbarcode.fieldAsText(QStringLiteral("M_PLULINKID"));
    // Leaving here writes nothing, so an unknown code leaves the row untouched. In the
    // multiple-barcode case searchedCode holds the link id, not the scanned barcode.
    if (key.isEmpty() || !plu.locate(key, code))
        return {false, code};

    set(table, "LOCCODE", choices.store);
    set(table, "FORMAT", QString::number(choices.labelFormat));
    set(table, "QTY", QStringLiteral("1"));

    const QString linkId = plu.fieldAsText(QStringLiteral("M_PLULINKID"));
    // A link id that is blank or only whitespace skips the item's own fields and the price lookup.
    if (LabelText::trimmed(linkId).isEmpty()) {
        writePlaceholder(table);
        return {true, code};
    }
    for (const Copy& copy : ItemFields)
        set(table, copy.label, plu.fieldAsText(QLatin1String(copy.stock)));
    // Both dates start as the clock's today. Only an offer price replaces them, with its own
    // range.
    const QString today = LabelText::date(m_clock.today());
    set(table, "DATE_FROM", today);
    set(table, "DATE_TO", today);

    // The price row must match the link id and the chosen level together. With no such row PRICE
    // is 0 and both dates stay today.
    if (!prices.locate(QStringLiteral("M_PLULINKID"), linkId, QStringLiteral("M_LEVEL"),
                       choices.priceLevel)) {
        set(table, "PRICE", QStringLiteral("0"));
        return {true, code};
    }
    const auto offer = [&](const char* price, const char* from, const char* to) {
        set(table, "PRICE", prices.fieldAsText(QLatin1String(price)));
        set(table, "DATE_FROM",
            LabelText::date(prices.fieldAsDateTime(QLatin1String(from)).date()));
        set(table, "DATE_TO", LabelText::date(prices.fieldAsDateTime(QLatin1String(to)).date()));
    };
    // NormalPrice copies M_PRICE and keeps today's dates. Each offer copies its discount price,
    // and the date parts of its from and to DateTime fields.
    switch (choices.priceType) {
    case NormalPrice:
        set(table, "PRICE", prices.fieldAsText(QStringLiteral("M_PRICE")));
        break;
    case OfferPrice1:
        offer("M_DISCPRICE", "M_DATEFROM", "M_DATETO");
        break;
    case OfferPrice2:
        offer("M_DISCPRICE2", "M_DATEFROM2", "M_DATETO2");
        break;
    default:
        break; // no price type chosen: the price stays unwritten
    }
    return {true, code};
}

QString ItemLookup::notFoundMessage(const QString& code)
{
    return QStringLiteral("Error - Code not found!\n\r\n\r") + code;
}

// Joins three pieces: the id and code columns for the code kind, the description column for the
// choice, then the FROM part. An unknown kind or choice leaves its piece out, so kind -1 with
// choice 0 starts "S.M_Desc Name From Mas_Stock S". MultipleBarcode reads the barcode table joined
// to active items; every other kind reads active items only.
QStringList ItemLookup::scanQueryText(int codeKind, int descriptionChoice)
{
    QString text;
    switch (codeKind) {
    case PluCode:
        text = QStringLiteral("Select S.M_PlulinkID, S.M_Plucode Scan_Code, ");
        break;
    case AluCode:
        text = QStringLiteral("Select S.M_PlulinkID, S.M_ALU Scan_Code, ");
        break;
    case Barcode:
        text = QStringLiteral("Select S.M_PlulinkID, S.M_Barcode Scan_Code, ");
        break;
    case MultipleBarcode:
        text = QStringLiteral("Select B.M_PlulinkID, B.M_Barcode Scan_Code, ");
        break;
    default:
        break;
    }
    switch (descriptionChoice) {
    case 0:
        text += QStringLiteral("S.M_Desc Name ");
        break;
    case 1:
        text += QStringLiteral("S.M_ShortDesc Name ");
        break;
    case 2:
        text += QStringLiteral("S.M_ODesc Name ");
        break;
    default:
        break;
    }
    if (codeKind == MultipleBarcode)
        text += QStringLiteral("From Mas_Stock_Barcode B inner Join Mas_Stock S on "
                               "S.m_plulinkid=B.m_plulinkid and S.M_Active='T' ");
    else
        text += QStringLiteral("From Mas_Stock S Where S.M_Active='T' ");
    return {text};
}

} // namespace shelvix::labels
