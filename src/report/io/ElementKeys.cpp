/*
 * Maps each template key of an element to a reader and a writer. The reader parses the key's
 * values into a ReportElement and reports bad input through the values' fail(). The writer renders
 * the element's setting back as text, or as nullopt when the key is to be left out. The static
 * Keys table holds every entry; all() hands it out as a span and find() looks an entry up by name.
 * Picture elements need care: "field" and "picture-file" both set the picture's source, so their
 * writers and the helpers above decide which of them is written so that reading restores the same
 * source.
 */
#include "report/io/ElementKeys.h"

#include "report/barcode/Symbology.h"
#include "report/io/TemplateFormat.h"

namespace shelvix::report {

namespace ElementKeys {

namespace {

using TemplateFormat::colourWord;
using TemplateFormat::number;
using TemplateFormat::onOffWord;
using TemplateFormat::quote;

// Joins the words with single spaces, e.g. {"1000", "2000", "30000", "15000"} gives "1000 2000
// 30000 15000".
QString words(std::initializer_list<QString> values)
{
    return QStringList(values).join(QLatin1Char(' '));
}

// A picture keeps both its sources' settings. The reader takes the source from the last of
// "field" and "picture-file", so a picture from a field that keeps a file writes its field last.
bool pictureFileKept(const ReportElement& e)
{
    // A file counts as kept when there is a file name or embedded data, even while the picture's
    // source is a field.
    return !e.picture.fileName.isEmpty() || e.picture.embedded;
}

bool pictureFromBoth(const ReportElement& e)
{
    // Only a picture element reading from a field while still holding file settings needs both
    // source keys; this predicate is given with the "field" entry.
    return e.kindInfo().hasPicture && pictureFileKept(e) &&
           e.picture.source == PictureSource::Field;
}

bool pictureFileWritten(const ReportElement& e)
{
    // A field-sourced picture with kept file settings still writes picture-file, so reading it
    // back restores the name. The later "field" key then sets the source back to Field.
    return e.picture.source == PictureSource::File || pictureFileKept(e);
}

// clang-format off
const ElementKey Keys[] = {
    {"caption", &ElementKindInfo::hasCaption, 1,
     [](const TemplateValues& v, ReportElement& e) { e.caption = v.one(); },
     [](const ReportElement& e) -> std::optional<QString> { return quote(e.caption); },
     nullptr},
    {"field", &ElementKindInfo::takesField, 1,
     [](const TemplateValues& v, ReportElement& e) {
         // Setting the source here, while "picture-file" sets it to File, is what makes the key
         // read last win.
         e.fieldName = v.one();
         if (e.kindInfo().hasPicture)
             e.picture.source = PictureSource::Field;
     },
     [](const ReportElement& e) -> std::optional<QString> {
         // A picture from a file keeps a field it once had.
         const bool fieldKept = e.kindInfo().hasPicture &&
                                e.picture.source == PictureSource::File && !e.fieldName.isEmpty();
         // fieldKept needs a non-empty name, so an empty field name on a file picture is written
         // only if usesField() asks for it.
         if (!fieldKept && !e.usesField())
             return std::nullopt;
         return quote(e.fieldName);
     },
     pictureFromBoth},
    {"box", nullptr, 1,
     [](const TemplateValues& v, ReportElement& e) {
         // Exactly four lengths, in the order left, top, width, height. Each is named so a bad
         // value's error says which one it was.
         v.expectCount(4);
         e.left = v.length(QStringLiteral("left"), v[0]);
         e.top = v.length(QStringLiteral("top"), v[1]);
         e.width = v.length(QStringLiteral("width"), v[2]);
         e.height = v.length(QStringLiteral("height"), v[3]);
     },
     [](const ReportElement& e) -> std::optional<QString> {
         // Written in the same order the reader expects, so a box reads back unchanged.
         return words({QString::number(e.left), QString::number(e.top), QString::number(e.width),
                       QString::number(e.height)});
     },
     nullptr},
    // A turned element keeps its upright box; the key is left out when it is not turned.
    {"rotation", nullptr, 3,
     [](const TemplateValues& v, ReportElement& e) {
         bool ok = false;
         // Only an integer that Rotations::fromDegrees accepts passes. A word such as "ninety"
         // fails toInt, and an angle it refuses also leaves rotation empty; both reach fail().
         const int degrees = v.one().toInt(&ok);
         const std::optional<Rotation> rotation =
             ok ? Rotations::fromDegrees(degrees) : std::nullopt;
         if (!rotation)
             v.fail(QStringLiteral("expected 0, 90, 180 or 270 for rotation, found \"%1\"")
                        .arg(v[0]));
         e.rotation = *rotation;
     },
     [](const ReportElement& e) -> std::optional<QString> {
         if (e.rotation == Rotation::None)
             return std::nullopt;
         return QString::number(Rotations::degrees(e.rotation));
     },
     nullptr},
    {"font", nullptr, 1,
     [](const TemplateValues& v, ReportElement& e) {
         // At least a family and a size are needed; any further words must be style names.
         if (v.size() < 2)
             v.fail(QStringLiteral("\"font\" needs a family and a size"));
         e.font.family = v[0];
         e.font.pointSize = v.fontSize(v[1]);
         // Styles are cleared before the words are read, so a font key replaces earlier styles
         // rather than adding to them. For example, "Sans" 10 italic leaves bold and underline
         // false.
         e.font.bold = e.font.italic = e.font.underline = false;
         for (const QString& word : v.all().mid(2)) {
             if (word == QLatin1String("bold"))
                 e.font.bold = true;
             else if (word == QLatin1String("italic"))
                 e.font.italic = true;
             else if (word == QLatin1String("underline"))
                 e.font.underline = true;
             else
                 v.fail(QStringLiteral("unknown font style \"%1\"").arg(word));
         }
     },
     [](const ReportElement& e) -> std::optional<QString> {
         // Styles are written in a fixed order (bold, italic, underline), each a word the reader
         // accepts.
         QString text = quote(e.font.family) + QLatin1Char(' ') + number(e.font.pointSize);
         if (e.font.bold)
             text += QLatin1String(" bold");
         if (e.font.italic)
             text += QLatin1String(" italic");
         if (e.font.underline)
             text += QLatin1String(" underline");
         return text;
     },
     nullptr},
    {"colour", nullptr, 1,
     [](const TemplateValues& v, ReportElement& e) { e.colour = v.colour(v.one()); },
     [](const ReportElement& e) -> std::optional<QString> { return colourWord(e.colour); },
     nullptr},
    {"alignment", nullptr, 1,
     [](const TemplateValues& v, ReportElement& e) {
         const std::optional<TextAlignment> alignment = TemplateFormat::alignmentFromWord(v.one());
         if (!alignment)
             v.fail(QStringLiteral("expected left, center or right for alignment, found \"%1\"")
                        .arg(v[0]));
         e.alignment = *alignment;
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return TemplateFormat::alignmentWord(e.alignment);
     },
     nullptr},
    {"background", nullptr, 1,
     [](const TemplateValues& v, ReportElement& e) {
         // Only the exact forms "transparent" (one word) or "opaque COLOUR" (two words) are
         // accepted. For transparent, the background colour is left as it was.
         if (v.size() == 1 && v[0] == QLatin1String("transparent"))
             e.transparent = true;
         else if (v.size() == 2 && v[0] == QLatin1String("opaque")) {
             e.transparent = false;
             e.background = v.colour(v[1]);
         } else
             v.fail(QStringLiteral("expected \"transparent\" or \"opaque COLOUR\" for background"));
     },
     [](const ReportElement& e) -> std::optional<QString> {
         if (e.transparent)
             return QStringLiteral("transparent");
         // A transparent element writes no colour, so a colour it holds is not written back.
         return QStringLiteral("opaque ") + colourWord(e.background);
     },
     nullptr},
    {"auto-size", nullptr, 1,
     [](const TemplateValues& v, ReportElement& e) { e.autoSize = v.onOff(v.one()); },
     [](const ReportElement& e) -> std::optional<QString> { return onOffWord(e.autoSize); },
     nullptr},
    {"word-wrap", nullptr, 1,
     [](const TemplateValues& v, ReportElement& e) { e.wordWrap = v.onOff(v.one()); },
     [](const ReportElement& e) -> std::optional<QString> { return onOffWord(e.wordWrap); },
     nullptr},
    {"shrink-to-fit", &ElementKindInfo::hasText, 2,
     [](const TemplateValues& v, ReportElement& e) {
         // Both values are always needed and always written, so the minimum size round-trips even
         // while shrinking is off.
         v.expectCount(2);
         e.shrinkToFit = v.onOff(v[0]);
         e.minFontSize = v.fontSize(v[1]);
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return words({onOffWord(e.shrinkToFit), number(e.minFontSize)});
     },
     nullptr},
    {"line-spacing", &ElementKindInfo::hasText, 2,
     [](const TemplateValues& v, ReportElement& e) {
         // The value is read as an integer checked against the ElementLimits line-spacing bounds.
         e.lineSpacing = v.integer(QStringLiteral("line spacing"), v.one(),
                                   ElementLimits::LineSpacing.minimum,
                                   ElementLimits::LineSpacing.maximum);
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return QString::number(e.lineSpacing);
     },
     nullptr},
    {"pen", &ElementKindInfo::hasPen, 1,
     [](const TemplateValues& v, ReportElement& e) {
         e.penWidth = v.length(QStringLiteral("pen width"), v.one());
     },
     [](const ReportElement& e) -> std::optional<QString> { return QString::number(e.penWidth); },
     nullptr},
    {"shape", &ElementKindInfo::hasShape, 2,
     [](const TemplateValues& v, ReportElement& e) {
         v.expectCount(2);
         const std::optional<ShapeKind> shape = TemplateFormat::shapeFromWord(v[0]);
         if (!shape)
             v.fail(QStringLiteral("expected rectangle, rounded-rectangle or ellipse for shape, "
                                   "found \"%1\"")
                        .arg(v[0]));
         e.shape = *shape;
         // The corner radius is required for every shape, not only rounded rectangles, and is
         // always written back.
         e.cornerRadius = v.length(QStringLiteral("corner radius"), v[1]);
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return words({TemplateFormat::shapeWord(e.shape), QString::number(e.cornerRadius)});
     },
     nullptr},
    {"check-style", &ElementKindInfo::isCheckMark, 2,
     [](const TemplateValues& v, ReportElement& e) {
         const std::optional<CheckStyle> style = TemplateFormat::checkStyleFromWord(v.one());
         if (!style)
             v.fail(QStringLiteral("expected cross or tick for check-style, found \"%1\"")
                        .arg(v[0]));
         e.checkStyle = *style;
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return TemplateFormat::checkStyleWord(e.checkStyle);
     },
     nullptr},
    {"picture-fit", &ElementKindInfo::hasPicture, 2,
     [](const TemplateValues& v, ReportElement& e) {
         const std::optional<PictureFit> fit = TemplateFormat::pictureFitFromWord(v.one());
         if (!fit)
             v.fail(QStringLiteral("expected stretch, keep-aspect or centre for picture-fit, "
                                   "found \"%1\"")
                        .arg(v[0]));
         e.picture.fit = *fit;
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return TemplateFormat::pictureFitWord(e.picture.fit);
     },
     nullptr},
    {"picture-file", &ElementKindInfo::hasPicture, 2,
     [](const TemplateValues& v, ReportElement& e) {
         e.picture.source = PictureSource::File;
         e.picture.fileName = v.one();
     },
     [](const ReportElement& e) -> std::optional<QString> {
         if (!pictureFileWritten(e))
             return std::nullopt;
         return quote(e.picture.fileName);
     },
     nullptr},
    {"picture-data", &ElementKindInfo::hasPicture, 2,
     [](const TemplateValues& v, ReportElement& e) {
         // Any character that is not base64 aborts decoding. An empty result is also refused, so
         // embedded data is never empty after a successful read.
         const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
             v.one().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
         if (!decoded || decoded.decoded.isEmpty())
             v.fail(QStringLiteral("the embedded picture's data is not base64"));
         // Marks the data as embedded without touching the file name, so both can be kept.
         e.picture.embedded = true;
         e.picture.data = decoded.decoded;
     },
     [](const ReportElement& e) -> std::optional<QString> {
         // The data is written only when picture-file is written too, so embedded data never
         // appears without its file key.
         if (!pictureFileWritten(e) || !e.picture.embedded)
             return std::nullopt;
         return QString::fromLatin1(e.picture.data.toBase64());
     },
     nullptr},
    {"symbology", &ElementKindInfo::isBarcode, 1,
     [](const TemplateValues& v, ReportElement& e) {
         e.barcode.symbology = v.one();
         // The name is stored before it is checked, so the error message can quote it.
         if (!Symbology::find(e.barcode.symbology))
             v.fail(QStringLiteral("unknown barcode symbology \"%1\"").arg(e.barcode.symbology));
     },
     [](const ReportElement& e) -> std::optional<QString> { return quote(e.barcode.symbology); },
     nullptr},
    {"bar-width", &ElementKindInfo::isBarcode, 1,
     [](const TemplateValues& v, ReportElement& e) {
         constexpr Limits<Micrometres> limits = ElementLimits::BarWidth;
         // The minimum is passed to the length reader, and the full range is then checked here
         // with a message giving both bounds.
         e.barcode.barWidth = v.length(QStringLiteral("bar width"), v.one(), limits.minimum);
         if (!limits.contains(e.barcode.barWidth))
             v.fail(QStringLiteral("bar width %1 is out of range (%2 to %3 micrometres)")
                        .arg(e.barcode.barWidth)
                        .arg(limits.minimum)
                        .arg(limits.maximum));
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return QString::number(e.barcode.barWidth);
     },
     nullptr},
    {"wide-ratio", &ElementKindInfo::isBarcode, 1,
     [](const TemplateValues& v, ReportElement& e) {
         // Read as an integer within the ElementLimits wide-ratio bounds.
         e.barcode.wideToNarrowRatio =
             v.integer(QStringLiteral("wide-to-narrow ratio"), v.one(),
                       ElementLimits::WideRatio.minimum, ElementLimits::WideRatio.maximum);
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return QString::number(e.barcode.wideToNarrowRatio);
     },
     nullptr},
    {"digits", &ElementKindInfo::isBarcode, 1,
     [](const TemplateValues& v, ReportElement& e) {
         e.barcode.humanReadable = v.onOff(v.one());
     },
     [](const ReportElement& e) -> std::optional<QString> {
         return onOffWord(e.barcode.humanReadable);
     },
     nullptr},
    {"barcode-auto-size", &ElementKindInfo::isBarcode, 1,
     [](const TemplateValues& v, ReportElement& e) { e.barcode.autoSize = v.onOff(v.one()); },
     [](const ReportElement& e) -> std::optional<QString> {
         return onOffWord(e.barcode.autoSize);
     },
     nullptr},
};
// clang-format on

} // namespace

std::span<const ElementKey> all()
{
    // The span views the static table, so it stays valid for the program's lifetime and keeps the
    // table's declaration order.
    return Keys;
}

const ElementKey* find(const QString& name)
{
    // A linear, case-sensitive search returning the first entry with that name; an unknown name
    // gives nullptr, which callers must check.
    for (const ElementKey& key : Keys)
        if (name == QLatin1String(key.name))
            return &key;
    return nullptr;
}

} // namespace ElementKeys

} // namespace shelvix::report
