/*
 * Builds the shelf-label layout in code: a table of text boxes is turned into report elements one
 * at a time. The one barcode among them then gets its symbol settings, and all of them go into a
 * fixed-height detail band laid out in three columns. declaredFields() gives the matching pipeline
 * field list, one field per row of its own table, with the name doubling as alias. Every field
 * that a box of create() reads (NAME, SCANCODE, UNIT, PRICE_CENT, PRICE_DOLLOR, ORDER_QTY,
 * NORM_LEVEL) appears in that list.
 */
#include "report/builtin/BuiltInLabelLayout.h"

namespace shelvix::report {

namespace BuiltInLabelLayout {

namespace {

// One row of the box table, filled in declaration order by the braced initialisers below;
// positions and sizes are in micrometres.
struct TextBox
{
    const char* name;
    ElementKind kind;
    const char* content; // field name or caption
    const char* family;
    double size;
    bool bold;
    ColorRef colour;
    TextAlignment alignment;
    Micrometres left, top, width, height;
    bool transparent;
};

// Copies one table row into an element. The kind decides where content goes: kinds that carry a
// caption take it as the caption, all others as the field name, so one column serves both.
ReportElement element(const TextBox& box)
{
    ReportElement e;
    e.name = QString::fromLatin1(box.name);
    e.kind = box.kind;
    if (e.kindInfo().hasCaption)
        e.caption = QString::fromLatin1(box.content);
    else
        e.fieldName = QString::fromLatin1(box.content);
    // The two flags after bold are set false for every box.
    e.font = {QString::fromLatin1(box.family), box.size, box.bold, false, false};
    e.colour = box.colour;
    e.alignment = box.alignment;
    e.left = box.left;
    e.top = box.top;
    e.width = box.width;
    e.height = box.height;
    e.transparent = box.transparent;
    // Every box gets a white background; ORDER_QTY's box is the only one in the table with
    // transparent set to false.
    e.background = ColorRef::white();
    return e;
}

} // namespace

ReportLayout create()
{
    ReportLayout layout;
    layout.page = PageSetup{}; // A4 portrait, 6.35 mm margins, default printer and bin
    // The three columns abut: each position is the previous one plus the 65766 width (6350 + 65766
    // = 72116, 72116 + 65766 = 137882), and the last column ends at 203648.
    layout.columns.count = 3;
    layout.columns.positions = {6350, 72116, 137882};
    layout.columns.width = 65766;
    layout.columns.traversal = ColumnTraversal::LeftToRight;

    const ColorRef black = ColorRef::black();
    const ColorRef text = ColorRef::windowText();
    using K = ElementKind;
    using A = TextAlignment;
    // Each row gives name, kind, field or caption, font family, size, bold, colour, alignment,
    // then left, top, width, height and transparency.
    const TextBox boxes[] = {
        {"ppDBText2", K::FieldText, "NAME", "Arial", 12, true, black, A::Left, 3175, 0, 57679, 5027,
         true},
        {"ppDBText3", K::FieldText, "SCANCODE", "Arial", 10, false, black, A::Left, 3175, 4763,
         43392, 4763, true},
        {"ppDBBarCode1", K::Barcode, "SCANCODE", "Arial", 10, false, text, A::Left, 19844, 27781,
         43656, 7938, true},
        {"ppDBText4", K::FieldText, "UNIT", "Arial", 10, false, text, A::Left, 47890, 4763, 12965,
         4763, true},
        {"ppDBText8", K::FieldText, "PRICE_CENT", "Verdana", 18, true, black, A::Right, 47890,
         10054, 12965, 6615, true},
        {"ppDBText9", K::FieldText, "PRICE_DOLLOR", "Verdana", 40, true, black, A::Right, 2910,
         10054, 43392, 16669, true},
        {"ppLabel3", K::Caption, "RM", "Verdana", 14, false, black, A::Right, 48154, 17992, 8731,
         5292, true},
        {"ppLabel2", K::Caption, "ML", "Arial", 8, false, text, A::Left, 2646, 30956, 4498, 3704,
         true},
        {"ppDBText5", K::FieldText, "ORDER_QTY", "Arial", 8, false, text, A::Left, 7938, 30956,
         9790, 3704, false},
        {"ppLabel4", K::Caption, "NL", "Arial", 8, false, text, A::Left, 2646, 27781, 4498, 3704,
         true},
        {"ppDBText6", K::FieldText, "NORM_LEVEL", "Arial", 8, false, text, A::Left, 7938, 27781,
         9790, 3704, true},
    };

    ReportBand& detail = layout.band(BandKind::Detail);
    // The band is exactly one label tall and is kept at that height.
    detail.height = 36777;
    detail.fixedHeight = true;
    for (const TextBox& box : boxes) {
        ReportElement e = element(box);
        // Only ppDBBarCode1 has a barcode kind in the table, so it alone gets these EAN-13
        // settings on top of what element() set.
        if (e.kindInfo().isBarcode) {
            e.barcode.symbology = QStringLiteral("EAN-13");
            e.barcode.barWidth = 330;
            e.barcode.wideToNarrowRatio = 76200;
            e.barcode.humanReadable = true;
            e.barcode.autoSize = false;
        }
        detail.elements.append(e);
    }

    ReportSettings& settings = layout.settings;
    settings.units = QStringLiteral("mm");
    settings.autoStop = false;
    settings.cachePages = true;
    settings.deviceType = QStringLiteral("Screen");
    settings.previewZoom = 100;
    settings.outlineEnabled = true;
    settings.outlineVisible = false;
    settings.textSearch = false;
    return layout;
}

// Pipeline fields as a table. Double rows have length 0, the same rule DBPipeline uses when it
// builds fields from a source, and text fields shorter than 10 characters still get a display
// width of 10 (UNIT: length 6, width 10).
QList<PipelineField> declaredFields()
{
    using T = DataFieldType;
    using A = TextAlignment;
    struct Row
    {
        const char* name;
        DataFieldType type;
        int length;
        int displayWidth;
        TextAlignment alignment;
    };
    const Row rows[] = {
        {"SCANCODE", T::Text, 20, 20, A::Left},     {"NAME", T::Text, 40, 40, A::Left},
        {"UNIT", T::Text, 6, 10, A::Left},          {"GROUP", T::Text, 6, 10, A::Left},
        {"DEPARTMENT", T::Text, 6, 10, A::Left},    {"CATEGORY", T::Text, 6, 10, A::Left},
        {"BRAND", T::Text, 6, 10, A::Left},         {"COLOR", T::Text, 6, 10, A::Left},
        {"SIZE", T::Text, 6, 10, A::Left},          {"PRICE", T::Double, 0, 10, A::Right},
        {"LOCCODE", T::Text, 10, 10, A::Left},      {"FORMAT", T::Text, 10, 10, A::Left},
        {"QTY", T::Double, 0, 10, A::Right},        {"COST", T::Double, 0, 10, A::Right},
        {"ORDER_QTY", T::Double, 0, 10, A::Right},  {"MIN_LEVEL", T::Double, 0, 10, A::Right},
        {"NORM_LEVEL", T::Double, 0, 10, A::Right}, {"PRICE_DOLLOR", T::Text, 10, 10, A::Left},
        {"PRICE_CENT", T::Text, 10, 10, A::Left},   {"PLUCODE", T::Text, 16, 16, A::Left},
        {"ALUCODE", T::Text, 40, 40, A::Left},      {"BARCODE", T::Text, 40, 40, A::Left},
        {"SHORTDESC", T::Text, 20, 20, A::Left},    {"OTHERDESC", T::Text, 40, 40, A::Left},
    };
    QList<PipelineField> fields;
    for (const Row& row : rows) {
        const QString name = QString::fromLatin1(row.name);
        // Name and alias are the same string, so DBPipeline::indexOf finds each field by either.
        fields.append({name, name, row.type, row.length, row.displayWidth, row.alignment});
    }
    return fields;
}

} // namespace BuiltInLabelLayout

} // namespace shelvix::report
