#include "report/layout/CalibrationPage.h"

#include "report/builtin/BuiltInLabelLayout.h"
#include "report/devices/PdfDevice.h"
#include "support/PdfWords.h"

#include <QLocale>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

constexpr double MillimetresPerPoint = 25.4 / 72;

QPointF millimetres(QPoint micrometres)
{
    return QPointF(micrometres) / 1000.0;
}

// A sheet with gaps both ways, in landscape, whose middle label is not the middle slot.
LabelSheet gappedSheet()
{
    LabelSheet sheet;
    sheet.orientation = Orientation::Landscape;
    sheet.marginTop = 12500;
    sheet.marginLeft = 8000;
    sheet.columns = 4;
    sheet.rows = 3;
    sheet.labelWidth = 65000;
    sheet.labelHeight = 55000;
    sheet.gapAcross = 3500;
    sheet.gapDown = 4000;
    return sheet;
}

// One label on a narrow roll label's own paper, too narrow for a caption beside the cross.
LabelSheet singleLabel()
{
    LabelSheet sheet;
    sheet.paperName = QStringLiteral("Custom");
    sheet.paperWidth = 80000;
    sheet.paperHeight = 100000;
    sheet.labelWidth = 80000;
    sheet.labelHeight = 100000;
    return sheet;
}

// The words of the (one-page) PDF on the line below the caption `name`, on its side of the cross
// at x (or under it), left to right.
QStringList lineBelow(const QList<test::PdfWord>& words, const QRectF& name, double x)
{
    auto onSide = [&](const QRectF& box) {
        if (name.left() > x)
            return box.left() > x;
        if (name.right() < x)
            return box.right() < x;
        return qAbs(box.center().x() - x) < 30;
    };
    QList<test::PdfWord> line;
    for (const test::PdfWord& other : words)
        if (other.box.top() > name.top() + 2 && other.box.top() < name.top() + 5 &&
            onSide(other.box) && qAbs(other.box.center().x() - x) < 52)
            line.append(other);
    std::sort(line.begin(), line.end(), [](const test::PdfWord& a, const test::PdfWord& b) {
        return a.box.left() < b.box.left();
    });
    QStringList texts;
    for (const test::PdfWord& other : line)
        texts.append(other.text);
    return texts;
}

TEST(CalibrationPage, CrossesAndTheirWrittenPositionsAgreeWithTheSheet)
{
    struct Case
    {
        const char* name;
        LabelSheet sheet;
        // Centres in millimetres: first, middle, last label.
        std::vector<QPointF> centres;
    };
    const std::vector<Case> cases{
        // The built-in layout: 3 × 7 labels of 70 × 42.3 mm (its rows as the page builder fits
        // them).
        {"built-in layout", LabelSheet::of(BuiltInLabelLayout::create()), {}},
        {"gaps, landscape", gappedSheet(), {{40.5, 40}, {109, 99}, {246, 158}}},
        {"one label", singleLabel(), {{40, 50}}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CalibrationPage calibration(c.sheet);
        const std::vector<CalibrationPage::Mark>& marks = calibration.marks();
        if (!c.centres.empty()) {
            ASSERT_EQ(marks.size(), c.centres.size());
            for (size_t i = 0; i < marks.size(); ++i)
                EXPECT_EQ(millimetres(marks[i].centre), c.centres[i]) << i;
        } else {
            const LabelSheet& s = c.sheet;
            ASSERT_EQ(marks.size(), 3u);
            EXPECT_EQ(marks[0].centre,
                      QPoint(s.marginLeft + s.labelWidth / 2, s.marginTop + s.labelHeight / 2));
            EXPECT_EQ(marks[2].centre, marks[0].centre + QPoint((s.columns - 1) * s.pitchAcross(),
                                                                (s.rows - 1) * s.pitchDown()));
        }

        // Each cross is two lines through its centre.
        const Page page = calibration.page();
        for (const CalibrationPage::Mark& mark : marks) {
            int through = 0;
            for (const DrawObject& object : page.objects)
                if (object.kind == DrawObject::Kind::Line &&
                    (object.box.width() == 0 || object.box.height() == 0) &&
                    QRectF(object.box).center() == QPointF(mark.centre) &&
                    object.box.width() + object.box.height() > 5000)
                    ++through;
            EXPECT_EQ(through, 2) << mark.label.toStdString();
        }

        // The PDF says beside each cross where it is, and the rulers' numbers sit on their
        // millimetres.
        const QString pdf = dir.filePath(QStringLiteral("calibration.pdf"));
        PdfDevice device(pdf, QStringLiteral("Calibration"));
        device.begin(1);
        device.addPage(page);
        device.finish();
        QList<test::PdfWord> words = test::pdfWords(pdf);
        for (test::PdfWord& word : words)
            word.box = QRectF(word.box.topLeft() * MillimetresPerPoint,
                              word.box.bottomRight() * MillimetresPerPoint);
        const QLocale locale = QLocale::system();
        for (const CalibrationPage::Mark& mark : marks) {
            const QString name = mark.label.section(QLatin1Char(' '), 0, 0);
            const auto found = std::find_if(words.begin(), words.end(),
                                            [&](const auto& word) { return word.text == name; });
            ASSERT_NE(found, words.end()) << name.toStdString();
            const QPointF centre = millimetres(mark.centre);
            EXPECT_LT(QLineF(found->box.center(), centre).length(), 55) << name.toStdString();
            // The caption "First label:" is two words.
            ASSERT_NE(found + 1, words.end());
            EXPECT_EQ(found[1].text, QStringLiteral("label:"));
            const QStringList line = lineBelow(words, found->box.united(found[1].box), centre.x());
            ASSERT_EQ(line.size(), 6) << line.join(' ').toStdString();
            EXPECT_NEAR(locale.toDouble(line[0]), centre.x(), 0.005) << line[0].toStdString();
            EXPECT_EQ(line.mid(1, 2), QStringList({"mm", "across,"}));
            EXPECT_NEAR(locale.toDouble(line[3]), centre.y(), 0.005) << line[3].toStdString();
        }
        int rulerNumbers = 0;
        for (const test::PdfWord& word : words) {
            bool number = false;
            const int mm = word.text.toInt(&number);
            if (!number || mm % 10 != 0)
                continue;
            if (word.box.top() < 12) // the top ruler's, centred under its tick
                EXPECT_NEAR(word.box.center().x(), mm, 0.3) << mm;
            else if (word.box.left() < 12) // the left ruler's, level with its tick
                EXPECT_NEAR(word.box.center().y(), mm, 0.5) << mm;
            else
                continue;
            ++rulerNumbers;
        }
        EXPECT_GE(rulerNumbers, (page.width + page.height) / 10000 - 4);
    }
}

TEST(CalibrationPage, TheSheetOfALayoutIsTheSheetLaidOnIt)
{
    // A sheet without a gap down comes back whole from the layout it was put on.
    LabelSheet sheet = gappedSheet();
    sheet.gapDown = 0;
    ReportLayout layout = BuiltInLabelLayout::create();
    sheet.applyTo(layout);
    LabelSheet back = LabelSheet::of(layout);
    back.name = sheet.name;
    EXPECT_EQ(back, sheet);
}

} // namespace

} // namespace shelvix::report
