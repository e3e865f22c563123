/*
 * Builds a printable page for checking how a printer places a label sheet. It draws millimetre
 * rulers along the paper's top and left edges, a cross with a two-line caption at the centre of
 * the sheet's first, middle and last label, and two lines of instructions near the bottom edge.
 * The constructor works out the crosses once from the sheet's margins, pitches and label size.
 * page() draws the rulers first and the crosses after them, so the crosses lie over the ticks. All
 * geometry is in micrometres from the paper's top-left corner, and each text object refers by
 * index to the style list that styles() makes.
 */
#include "report/layout/CalibrationPage.h"

#include <QLocale>

namespace shelvix::report {

namespace {

constexpr Micrometres Millimetre = 1000;
constexpr Micrometres RulerPen = 120;
constexpr Micrometres CrossPen = 200;
constexpr Micrometres CrossArm = 5 * Millimetre;
// The left ruler starts below the top one's numbers, so the corner stays readable.
constexpr Micrometres LeftRulerStart = 10 * Millimetre;

// Each value is an index into the list styles() returns, so this order must match the order of the
// make() calls there.
enum Style
{
    RulerNumber,
    RulerNumberLeft,
    Caption,
    CaptionRight,
    CaptionCentre,
    PositionRight,
    Note
};

// Makes a new list for each page, all in opaque black. Each position line uses a 7-point plain
// style with the same alignment as the bold caption above it.
std::shared_ptr<const std::vector<TextStyle>> styles()
{
    auto make = [](double points, bool bold, TextAlignment alignment) {
        FontSettings font;
        font.pointSize = points;
        font.bold = bold;
        return TextStyle{font, TextStyle::makeFont(font), 0xff000000, alignment};
    };
    return std::make_shared<const std::vector<TextStyle>>(std::vector<TextStyle>{
        make(7, false, TextAlignment::Center), make(7, false, TextAlignment::Left),
        make(8, true, TextAlignment::Left), make(8, true, TextAlignment::Right),
        make(8, true, TextAlignment::Center), make(7, false, TextAlignment::Right),
        make(8, false, TextAlignment::Left)});
}

// The box runs from the start point by the difference to the end point, because a Line object is
// drawn from its box's top-left corner to its bottom-right one. A line straight across or straight
// down has a height or width of zero.
void line(Page& page, QPoint from, QPoint to, Micrometres pen)
{
    DrawObject object;
    object.kind = DrawObject::Kind::Line;
    object.pen = pen;
    object.box = QRect(from, QSize(to.x() - from.x(), to.y() - from.y()));
    page.objects.push_back(object);
}

void text(Page& page, const QRect& box, Style style, const QString& words)
{
    DrawObject object;
    object.kind = DrawObject::Kind::Text;
    object.style = static_cast<qint16>(style);
    object.box = box;
    object.text = words;
    page.objects.push_back(object);
}

// A tick every millimetre, longer at 5 and 10.
Micrometres tickLength(int millimetres)
{
    // Millimetre 0 counts as a multiple of 10, so 0, 10 and 20 get 7 mm ticks, 5 and 15 get 5 mm
    // ticks, and every other millimetre gets 3 mm.
    return millimetres % 10 == 0  ? 7 * Millimetre
           : millimetres % 5 == 0 ? 5 * Millimetre
                                  : 3 * Millimetre;
}

void rulers(Page& page)
{
    // The top ruler has a tick at each whole millimetre up to and including the paper's width.
    // Numbers from 10 mm on sit in a 10 mm box centred on their tick, 0.5 mm below the end of the
    // 7 mm tick. A number whose box would pass the right edge is left out, so on a 210 mm wide
    // page 200 is the last number.
    for (int mm = 0; mm * Millimetre <= page.width; ++mm) {
        const int x = mm * Millimetre;
        line(page, QPoint(x, 0), QPoint(x, tickLength(mm)), RulerPen);
        if (mm > 0 && mm % 10 == 0 && x + 5 * Millimetre <= page.width)
            text(page, QRect(x - 5 * Millimetre, 7500, 10 * Millimetre, 3500), RulerNumber,
                 QString::number(mm));
    }
    // The left ruler starts at 10 mm, and its numbers start at 20 mm. A 10 at 10 mm would overlap
    // the top ruler's 10, whose box spans 5 to 15 mm across and 7.5 to 11 mm down. Numbers sit
    // right of the 7 mm ticks, centred on them, and are left out within 2 mm of the bottom edge.
    for (int mm = LeftRulerStart / Millimetre; mm * Millimetre <= page.height; ++mm) {
        const int y = mm * Millimetre;
        line(page, QPoint(0, y), QPoint(tickLength(mm), y), RulerPen);
        if (mm >= 20 && mm % 10 == 0 && y + 2 * Millimetre <= page.height)
            text(page, QRect(7500, y - 1750, 10 * Millimetre, 3500), RulerNumberLeft,
                 QString::number(mm));
    }
}

} // namespace

CalibrationPage::CalibrationPage(const LabelSheet& sheet) : m_sheet(sheet)
{
    // A sheet with zero rows or columns is taken as one, so there is always a first cross.
    const int columns = qMax(1, sheet.columns);
    const int rows = qMax(1, sheet.rows);
    auto centre = [&](int row, int column) {
        // The centre of a label is the margin, plus whole pitches for the labels before it, plus
        // half the label's size.
        return QPoint(sheet.marginLeft + column * sheet.pitchAcross() + sheet.labelWidth / 2,
                      sheet.marginTop + row * sheet.pitchDown() + sheet.labelHeight / 2);
    };
    const QPoint first = centre(0, 0);
    // Integer halving picks the middle label, or the earlier of the two middle ones on even
    // counts. For example, 3 columns by 7 rows give column 1, row 3.
    const QPoint middle = centre((rows - 1) / 2, (columns - 1) / 2);
    const QPoint last = centre(rows - 1, columns - 1);
    m_marks.push_back({QStringLiteral("First label"), first});
    // The middle cross is dropped where it falls on the first or the last one, as on a 2 × 2
    // sheet, whose middle is (0, 0). The last cross is dropped only when it falls on the first, as
    // on a sheet of one label.
    if (middle != first && middle != last)
        m_marks.push_back({QStringLiteral("Middle label"), middle});
    if (last != first)
        m_marks.push_back({QStringLiteral("Last label"), last});
}

QString CalibrationPage::position(const Mark& mark)
{
    // The system locale is read on each call, so the decimal separator follows it. Two decimals
    // show the position to 10 micrometres.
    const QLocale locale = QLocale::system();
    return QStringLiteral("%1 mm across, %2 mm down")
        .arg(locale.toString(Units::toMillimetres(mark.centre.x()), 'f', 2),
             locale.toString(Units::toMillimetres(mark.centre.y()), 'f', 2));
}

Page CalibrationPage::page() const
{
    // The paper size comes from the sheet's page setup. The page carries only line and text
    // objects, with no pictures or shaped texts.
    PageSetup setup = m_sheet.pageSetup();
    Page page;
    page.width = setup.pageWidth();
    page.height = setup.pageHeight();
    page.styles = styles();
    // Rulers go in first so that the crosses and captions, drawn later, lie over their ticks.
    rulers(page);

    // Beside each cross, below its right arm, or its left one where the paper ends first, or
    // under it where neither side has room: its name, and its position under that.
    constexpr Micrometres CaptionWidth = 50 * Millimetre;
    constexpr Micrometres CaptionLine = 3500;
    for (const Mark& mark : m_marks) {
        const QPoint c = mark.centre;
        line(page, c - QPoint(CrossArm, 0), c + QPoint(CrossArm, 0), CrossPen);
        line(page, c - QPoint(0, CrossArm), c + QPoint(0, CrossArm), CrossPen);
        // The caption is 50 mm wide, starting 1 mm from the cross's centre. On a 210 mm page, a
        // cross at 180 mm fails the right test (231 > 210) and passes the left one (129 >= 0). It
        // therefore gets a right-aligned box from 129 to 179 mm.
        const bool right = c.x() + Millimetre + CaptionWidth <= page.width;
        const bool left = !right && c.x() - Millimetre - CaptionWidth >= 0;
        int top = c.y() + Millimetre;
        // A caption centred under the cross starts below the lower arm, so the arm does not run
        // through its text.
        if (!right && !left)
            top = c.y() + CrossArm + Millimetre;
        // Two 3.5 mm lines that would pass the bottom edge move above the centre instead, ending 1
        // mm above it.
        if (top + 2 * CaptionLine > page.height)
            top = c.y() - Millimetre - 2 * CaptionLine;
        const int x = right  ? c.x() + Millimetre
                      : left ? c.x() - Millimetre - CaptionWidth
                             : c.x() - CaptionWidth / 2;
        const QRect box(x, top, CaptionWidth, CaptionLine);
        text(page, box,
             right  ? Caption
             : left ? CaptionRight
                    : CaptionCentre,
             mark.label + QLatin1Char(':'));
        // The position line uses the plain 7-point style with the caption's alignment.
        text(page, box.translated(0, CaptionLine),
             right  ? RulerNumberLeft
             : left ? PositionRight
                    : RulerNumber,
             position(mark));
    }

    // What the page is and how to use it, above the bottom edge where the paper has room.
    if (page.height >= 100 * Millimetre && page.width >= 100 * Millimetre) {
        const QLocale locale = QLocale::system();
        // The two note lines start 20 mm from the left edge and end 10 mm before the right one.
        // The first starts 22 mm above the bottom edge, and the second 5 mm below the first.
        const QRect first(20 * Millimetre, page.height - 22 * Millimetre,
                          page.width - 30 * Millimetre, 4 * Millimetre);
        // The column and row counts are the sheet's as stored, unlike the crosses, which treat
        // zero as one.
        text(page, first, Note,
             QStringLiteral("Calibration page: %1 × %2 labels of %3 × %4 mm, the first at "
                            "%5 mm from the left edge and %6 mm from the top edge")
                 .arg(QString::number(m_sheet.columns), QString::number(m_sheet.rows),
                      locale.toString(Units::toMillimetres(m_sheet.labelWidth), 'f', 2),
                      locale.toString(Units::toMillimetres(m_sheet.labelHeight), 'f', 2),
                      locale.toString(Units::toMillimetres(m_sheet.marginLeft), 'f', 2),
                      locale.toString(Units::toMillimetres(m_sheet.marginTop), 'f', 2)));
        text(page, first.translated(0, 5 * Millimetre), Note,
             QStringLiteral("Measure each cross from the paper's left and top edges and enter the "
                            "differences as the printer's offset and scale (Print, Adjust...)."));
    }
    return page;
}

} // namespace shelvix::report
