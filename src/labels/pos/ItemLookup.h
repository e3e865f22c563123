#pragma once

#include <QString>
#include <QStringList>

namespace shelvix::labels {

class Clock;
class LabelTable;
class PosMasterData;

// The item lookup behind the scan code of a label row: finds the item in the POS master data by
// the chosen code kind and fills the row being added with its descriptions, unit,
// classification, levels, codes and the price at the chosen level and price type.
//
// Codes and every value copied are only ever values of exact finds: nothing of them reaches the
// text of a statement.
class ItemLookup
{
public:
    enum CodeKind
    {
        PluCode = 0,
        AluCode = 1,
        Barcode = 2,
        MultipleBarcode = 3
    };
    enum PriceType
    {
        NormalPrice = 0,
        OfferPrice1 = 1,
        OfferPrice2 = 2
    };

    // What the main window's boxes say at the moment of the lookup. A position out of range
    // (-1: nothing chosen) is allowed.
    struct Choices
    {
        int codeKind = PluCode;
        QString store;
        int labelFormat = 0;
        int priceType = NormalPrice;
        QString priceLevel;
    };

    struct Result
    {
        bool found = false;
        QString searchedCode; // the code searched for in the stock master
    };

    ItemLookup(PosMasterData& data, const Clock& clock);

    // Looks scanCode up and writes the row the table is adding. With no code kind chosen the code
    // is not found. When it is not found nothing of the row is written.
    Result fill(LabelTable& table, const QString& scanCode, const Choices& choices);

    // "Error - Code not found!", LF CR LF CR, then the code.
    static QString notFoundMessage(const QString& code);

    // The one-line text of the scan-code query for a code kind and a description choice.
    static QStringList scanQueryText(int codeKind, int descriptionChoice);

private:
    PosMasterData& m_data;
    const Clock& m_clock;
};

} // namespace shelvix::labels
