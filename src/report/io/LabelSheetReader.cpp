/*
 * Turns the label sheet catalogue text into LabelSheet values. parse splits the text into lines,
 * skips blank lines and '#' comments, and hands every other line to sheetOf. sheetOf cuts the line
 * into ten '|' fields and converts them with paper, count and length. Any problem is thrown as a
 * LineError; parse catches it and records it with the file name and line number, so one bad line
 * never stops the rest. add keeps sheet names unique without regard to case, and readProgramFolder
 * uses the same add to merge the store's file over the shipped one.
 */
#include "report/io/LabelSheetReader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QPageSize>
#include <QRegularExpression>
#include <QSizeF>
#include <cmath>
#include <utility>

namespace shelvix::report {

namespace {

// The fields are name, paper, columns, rows, label width, label height, top margin, left margin,
// horizontal gap and vertical gap, in the order sheetOf reads them.
constexpr int FieldCount = 10;
constexpr int MaxColumns = 20; // as many as the designer's page setup offers
constexpr int MaxRows = 200;
// Rounding of lengths given to three decimals may leave a few micrometres over the paper's right
// edge.
constexpr Micrometres EdgeTolerance = 10;

// Thrown by the field parsers and caught only in parse, which turns it into one entry of problems.
struct LineError
{
    QString problem;
};

// "63.5", "63.5mm", "2.625in", "2.625 in": a length in millimetres unless it ends in "in".
Micrometres length(const QString& text, const QString& what, bool zeroAllowed)
{
    // Takes a number with an optional fraction ("63.", ".5" and "63.5" all match) and an optional
    // unit. There is no sign, so a negative length fails here rather than at the zero check.
    static const QRegularExpression pattern(
        QStringLiteral("^([0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)\\s*(mm|in)?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(text.trimmed());
    if (!match.hasMatch())
        throw LineError{QStringLiteral("%1 \"%2\" is not a length (millimetres, or inches "
                                       "ending in \"in\")")
                            .arg(what, text.trimmed())};
    // The C locale reads the dot as the decimal point whatever the user's locale is. An empty
    // second capture never equals "in", so a length without a unit is in millimetres.
    const double value = QLocale::c().toDouble(match.captured(1));
    const bool inches = match.captured(2).compare(QLatin1String("in"), Qt::CaseInsensitive) == 0;
    const double micrometres =
        value * (inches ? Units::MicrometresPerInch : Units::MicrometresPerMillimetre);
    // Checked on the double before it is rounded to Micrometres, so a huge value is reported
    // instead of being converted.
    if (micrometres > 2000000)
        throw LineError{QStringLiteral("%1 %2 is longer than 2 metres").arg(what, text.trimmed())};
    const Micrometres result = Units::rounded(micrometres);
    // Checked after rounding, so a length that rounds to nothing counts as 0. zeroAllowed lets
    // margins and gaps be 0 but not sizes.
    if (result <= 0 && !zeroAllowed)
        throw LineError{QStringLiteral("%1 must be more than 0").arg(what)};
    return result;
}

// toInt rejects blanks, fractions and other text. The range starts at 1, so a sheet always has at
// least one column and one row.
int count(const QString& text, const QString& what, int most)
{
    bool ok = false;
    const int value = text.trimmed().toInt(&ok);
    if (!ok || value < 1 || value > most)
        throw LineError{QStringLiteral("%1 \"%2\" is not a whole number from 1 to %3")
                            .arg(what, text.trimmed())
                            .arg(most)};
    return value;
}

// "A4", "Letter", "100 x 150", "4in x 6in", each optionally followed by "landscape".
void paper(const QString& text, LabelSheet& sheet)
{
    QString rest = text.simplified();
    static const QRegularExpression turned(QStringLiteral("\\s+(landscape|portrait)$"),
                                           QRegularExpression::CaseInsensitiveOption);
    // A trailing orientation word is cut off before the size is read. Without one, the sheet keeps
    // the orientation LabelSheet starts with.
    if (const QRegularExpressionMatch match = turned.match(rest); match.hasMatch()) {
        sheet.orientation =
            match.captured(1).compare(QLatin1String("landscape"), Qt::CaseInsensitive) == 0
                ? Orientation::Landscape
                : Orientation::Portrait;
        rest.truncate(match.capturedStart());
    }
    // The short names stores know; the page keeps Qt's name ("US Letter"), as the designer's
    // paper list does.
    static const std::pair<const char*, QPageSize::PageSizeId> named[] = {
        {"A3", QPageSize::A3},
        {"A4", QPageSize::A4},
        {"A5", QPageSize::A5},
        {"Letter", QPageSize::Letter},
        {"Legal", QPageSize::Legal}};
    // A name matches either the short name or Qt's own name, both without regard to case, so
    // "letter" and "US Letter" give the same size.
    for (const auto& [shortName, id] : named) {
        if (rest.compare(QLatin1String(shortName), Qt::CaseInsensitive) != 0 &&
            rest.compare(QPageSize::name(id), Qt::CaseInsensitive) != 0)
            continue;
        const QSizeF size = QPageSize::size(id, QPageSize::Millimeter);
        sheet.paperName = QPageSize::name(id);
        sheet.paperSizeCode = QPageSize::windowsId(id);
        sheet.paperWidth = Units::fromMillimetres(size.width());
        sheet.paperHeight = Units::fromMillimetres(size.height());
        return;
    }
    // Splits on x or X and keeps empty parts. "100 x" therefore yields two sides, and length then
    // fails on the empty height with a message that names the side.
    const QStringList sides = rest.split(QLatin1Char('x'), Qt::KeepEmptyParts, Qt::CaseInsensitive);
    if (sides.size() != 2)
        throw LineError{QStringLiteral("paper \"%1\" is neither A3, A4, A5, Letter, Legal nor a "
                                       "size WIDTH x HEIGHT")
                            .arg(text.trimmed())};
    sheet.paperName = QStringLiteral("Custom");
    sheet.paperSizeCode = 256; // a user-defined size
    sheet.paperWidth = length(sides[0], QStringLiteral("paper width"), false);
    sheet.paperHeight = length(sides[1], QStringLiteral("paper height"), false);
}

LabelSheet sheetOf(const QString& line)
{
    // The count must be exact, so a stray '|' inside a name shifts every field and is reported as
    // a wrong number of fields.
    const QStringList fields = line.split(QLatin1Char('|'));
    if (fields.size() != FieldCount)
        throw LineError{QStringLiteral("%1 fields separated by \"|\" expected, found %2")
                            .arg(FieldCount)
                            .arg(fields.size())};
    LabelSheet sheet;
    sheet.name = fields[0].simplified();
    if (sheet.name.isEmpty())
        throw LineError{QStringLiteral("the sheet has no name")};
    paper(fields[1], sheet);
    sheet.columns = count(fields[2], QStringLiteral("columns"), MaxColumns);
    sheet.rows = count(fields[3], QStringLiteral("rows"), MaxRows);
    sheet.labelWidth = length(fields[4], QStringLiteral("label width"), false);
    sheet.labelHeight = length(fields[5], QStringLiteral("label height"), false);
    sheet.marginTop = length(fields[6], QStringLiteral("top margin"), true);
    sheet.marginLeft = length(fields[7], QStringLiteral("left margin"), true);
    sheet.gapAcross = length(fields[8], QStringLiteral("horizontal gap"), true);
    sheet.gapDown = length(fields[9], QStringLiteral("vertical gap"), true);

    const PageSetup page = sheet.pageSetup();
    // Adds the left margin, every label and the gaps between them. Example: 3 columns of 63500
    // with gaps of 2500 and a margin of 7000 reach 7000 + 190500 + 5000 = 202500.
    const Micrometres right =
        sheet.marginLeft + sheet.columns * sheet.labelWidth + (sheet.columns - 1) * sheet.gapAcross;
    if (right > page.pageWidth() + EdgeTolerance)
        throw LineError{QStringLiteral("the labels run %1 mm past the paper's right edge")
                            .arg(QString::number(Units::toMillimetres(right - page.pageWidth())))};
    // No tolerance down the page: the bottom margin must leave room for every row's pitch, or
    // the page builder would fit a row less.
    const Micrometres bottom = sheet.marginTop + sheet.rows * sheet.pitchDown();
    if (bottom > page.pageHeight())
        throw LineError{
            QStringLiteral("the labels and the gap below the last row run %1 mm past "
                           "the paper's bottom edge")
                .arg(QString::number(Units::toMillimetres(bottom - page.pageHeight())))};
    return sheet;
}

// A sheet whose name matches, without regard to case, is replaced where it stands, so its position
// is kept; otherwise the sheet is appended. Within one file, a later line wins over an earlier
// one.
void add(LabelSheetCatalogue& catalogue, const LabelSheet& sheet)
{
    for (LabelSheet& known : catalogue.sheets)
        if (known.name.compare(sheet.name, Qt::CaseInsensitive) == 0) {
            known = sheet;
            return;
        }
    catalogue.sheets.append(sheet);
}

} // namespace

// Compares names without case, as add does, so at most one sheet can match. The pointer points
// into sheets and is good only until that list changes.
const LabelSheet* LabelSheetCatalogue::find(const QString& name) const
{
    for (const LabelSheet& sheet : sheets)
        if (sheet.name.compare(name, Qt::CaseInsensitive) == 0)
            return &sheet;
    return nullptr;
}

namespace LabelSheetReader {

LabelSheetCatalogue parse(const QByteArray& text, const QString& fileName)
{
    LabelSheetCatalogue catalogue;
    // Splits only on '\n'; the '\r' of Windows line ends goes away with trimmed.
    const QStringList lines = QString::fromUtf8(text).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const QString line = lines[i].trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#')))
            continue;
        // Each line stands alone: the catch records its problem with the 1-based line number and
        // moves on to the next line.
        try {
            add(catalogue, sheetOf(line));
        } catch (const LineError& error) {
            catalogue.problems << QStringLiteral("Label sheets %1, line %2: %3")
                                      .arg(fileName, QString::number(i + 1), error.problem);
        }
    }
    return catalogue;
}

LabelSheetCatalogue read(const QString& fileName)
{
    QFile file(fileName);
    // A file that cannot be opened gives an empty catalogue with one problem, which tells a
    // missing file from an unreadable one.
    if (!file.open(QIODevice::ReadOnly)) {
        LabelSheetCatalogue none;
        none.problems << QStringLiteral("Label sheets %1: %2")
                             .arg(fileName, QFileInfo::exists(fileName)
                                                ? QStringLiteral("the file cannot be read")
                                                : QStringLiteral("File not found"));
        return none;
    }
    return parse(file.readAll(), fileName);
}

LabelSheetCatalogue readProgramFolder(const QString& folder)
{
    const QDir dir(folder);
    // The shipped file is always read, so its absence is a problem. The store file is read only
    // when it exists, and its sheets go through add, replacing shipped sheets of the same name.
    LabelSheetCatalogue catalogue = read(dir.filePath(QLatin1String(FileName)));
    const QString storeFile = dir.filePath(QLatin1String(StoreFileName));
    if (QFileInfo::exists(storeFile)) {
        const LabelSheetCatalogue store = read(storeFile);
        for (const LabelSheet& sheet : store.sheets)
            add(catalogue, sheet);
        // The store's problems follow the shipped file's, and each already names its own file.
        catalogue.problems += store.problems;
    }
    return catalogue;
}

} // namespace LabelSheetReader

} // namespace shelvix::report
