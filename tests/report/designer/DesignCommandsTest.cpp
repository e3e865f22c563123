/*
 * Checks the designer's document commands against the built-in label layout. Each case in the
 * table selects some elements, runs one command and checks its effect. The shared test then proves
 * that the command is a single undo step whose undo and redo restore the exact layouts. Further
 * tests cover drags recorded through replaceElements and commitDrag, undo that finds elements by
 * name after they were deleted and brought back, and edits that change nothing. The nudge, snap
 * and resize cases call the DesignEdits helpers directly on a lone element, with no document
 * involved.
 */
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/designer/DesignDocument.h"
#include "report/designer/DesignEdits.h"

#include <algorithm>
#include <functional>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Looks an element up by name and records a failure if it is missing. A missing element gives a
// shared default element instead of a null dereference, so the remaining expectations still run
// and fail on their own values.
const ReportElement& named(const DesignDocument& doc, const char* name)
{
    const ReportElement* e = doc.element(QString::fromLatin1(name));
    EXPECT_NE(e, nullptr) << name;
    static const ReportElement none;
    return e ? *e : none;
}

// Lists the element names in the document's drawing order, so the forward and backward cases can
// compare whole stretches of the order.
QStringList order(const DesignDocument& doc)
{
    QStringList names;
    for (const ReportElement& e : doc.elements())
        names << e.name;
    return names;
}

// One row of the parameterised command test: the selection set before the command, the command
// itself, and the check that must hold both after it and after the undo and redo rounds.
struct CommandCase
{
    const char* name;
    QStringList selection;
    std::function<void(DesignDocument&)> run;
    std::function<void(const DesignDocument&)> check; // the state after the command
};

class DesignCommands : public ::testing::TestWithParam<CommandCase>
{
};

// Every edit is one undo step: undo gives back exactly the layout before it, redo exactly the
// layout after it, and both can be repeated.
TEST_P(DesignCommands, IsOneStepThatUndoesAndRedoesExactly)
{
    // The document always starts from a fresh built-in layout, so every case sees the same
    // positions, names and drawing order.
    const CommandCase& c = GetParam();
    DesignDocument doc(BuiltInLabelLayout::create());
    doc.setSelection(c.selection);
    const ReportLayout before = doc.layout();

    c.run(doc);
    const ReportLayout after = doc.layout();
    // A command that left the layout unchanged would make the undo and redo comparisons prove
    // nothing, so the case stops here.
    ASSERT_NE(after, before);
    c.check(doc);
    EXPECT_EQ(doc.undoStack().count(), 1);
    EXPECT_TRUE(doc.isModified());

    // Two full rounds show that undo and redo can be repeated. After each undo the document also
    // reports itself unmodified, because the clean state is the one the stack started at.
    for (int round = 0; round < 2; ++round) {
        doc.undoStack().undo();
        EXPECT_EQ(doc.layout(), before);
        EXPECT_FALSE(doc.isModified());
        doc.undoStack().redo();
        EXPECT_EQ(doc.layout(), after);
    }
    // Checking again after the last redo shows that redo restores the command's effect, not only a
    // layout equal to the one saved in "after".
    c.check(doc);
}

const CommandCase Cases[] = {
    {"MoveByChange",
     {"ppDBText2"},
     [](DesignDocument& d) {
         // The selected elements come back as copies: changing left here does nothing until
         // changeElements records the list as one step. ppDBText2 starts at left 3175, so it
         // should end at 4675.
         QList<ReportElement> moved = d.selectedElements();
         moved[0].left += 1500;
         d.changeElements("Move", moved);
     },
     [](const DesignDocument& d) { EXPECT_EQ(named(d, "ppDBText2").left, 3175 + 1500); }},
    {"FontOfTwo",
     {"ppLabel2", "ppLabel4"},
     [](DesignDocument& d) {
         // Both selected labels are set bold in one step, and ppDBText3, which is not selected,
         // stays as it was.
         d.editSelection("Bold", [](ReportElement& e) { e.font.bold = true; });
     },
     [](const DesignDocument& d) {
         EXPECT_TRUE(named(d, "ppLabel2").font.bold);
         EXPECT_TRUE(named(d, "ppLabel4").font.bold);
         EXPECT_FALSE(named(d, "ppDBText3").font.bold);
     }},
    {"AddCaption",
     {},
     [](DesignDocument& d) { d.addElement(ElementKind::Caption, 2000, 2000); },
     [](const DesignDocument& d) {
         EXPECT_EQ(named(d, "ppLabel1").caption, "Caption");
         // The added element becomes the whole selection.
         EXPECT_EQ(d.selection(), QStringList{"ppLabel1"});
     }},
    {"AddFieldText",
     {},
     [](DesignDocument& d) { d.addElement(ElementKind::FieldText, 0, 0); },
     [](const DesignDocument& d) { EXPECT_EQ(named(d, "ppDBText1").fieldName, "NAME"); }},
    {"AddBarcode",
     {},
     [](DesignDocument& d) { d.addElement(ElementKind::Barcode, 0, 0); },
     [](const DesignDocument& d) {
         EXPECT_EQ(named(d, "ppDBBarCode2").barcode.symbology, "EAN-13");
     }},
    {"AddLine",
     {},
     [](DesignDocument& d) { d.addElement(ElementKind::Line, 0, 0); },
     [](const DesignDocument& d) { EXPECT_EQ(named(d, "ppLine1").kind, ElementKind::Line); }},
    {"AddBox",
     {},
     [](DesignDocument& d) { d.addElement(ElementKind::Shape, 0, 0); },
     [](const DesignDocument& d) { EXPECT_EQ(named(d, "ppShape1").kind, ElementKind::Shape); }},
    {"DeleteTwo",
     {"ppLabel3", "ppDBText2"},
     [](DesignDocument& d) { d.deleteSelection(); },
     [](const DesignDocument& d) {
         // The built-in detail band holds 11 elements, so deleting two leaves 9.
         EXPECT_EQ(d.elements().size(), 9);
         EXPECT_EQ(d.element("ppLabel3"), nullptr);
         EXPECT_EQ(d.element("ppDBText2"), nullptr);
     }},
    {"BringForward",
     {"ppDBText2"},
     [](DesignDocument& d) { d.bringForward(); },
     [](const DesignDocument& d) {
         // ppDBText2 starts first in the drawing order and ppDBText3 second. Bringing it forward
         // swaps it with the element after it.
         EXPECT_EQ(order(d).mid(0, 2), (QStringList{"ppDBText3", "ppDBText2"}));
     }},
    {"SendBack",
     {"ppDBText6"},
     [](DesignDocument& d) { d.sendBackward(); },
     [](const DesignDocument& d) {
         // ppDBText6 starts last, at index 10, after ppLabel4. Sending it backward swaps the two.
         EXPECT_EQ(order(d).mid(9), (QStringList{"ppDBText6", "ppLabel4"}));
     }},
    {"AlignLeft",
     {"ppDBText2", "ppLabel2"},
     [](DesignDocument& d) {
         // ppLabel2 starts at left 2646 and ppDBText2 at 3175. Aligning left moves both to the
         // smaller value, 2646.
         d.changeElements("Align",
                          DesignEdits::aligned(d.selectedElements(), DesignEdits::Align::Left));
     },
     [](const DesignDocument& d) {
         EXPECT_EQ(named(d, "ppDBText2").left, 2646);
         EXPECT_EQ(named(d, "ppLabel2").left, 2646);
     }},
    {"AlignBottom",
     {"ppDBText3", "ppDBText4", "ppDBText9"},
     [](DesignDocument& d) {
         d.changeElements("Align",
                          DesignEdits::aligned(d.selectedElements(), DesignEdits::Align::Bottom));
     },
     [](const DesignDocument& d) {
         const Micrometres bottom = 10054 + 16669;
         for (const char* name : {"ppDBText3", "ppDBText4", "ppDBText9"})
             EXPECT_EQ(named(d, name).top + named(d, name).height, bottom) << name;
     }},
    {"SpaceDown",
     {"ppDBText2", "ppDBText3", "ppLabel2"},
     [](DesignDocument& d) {
         // Distributing vertically keeps the first and last elements in place and spaces the
         // middle one evenly. The free room (30956 − 5027 − 4763) / 2 = 10583 puts ppDBText3's top
         // at 15610.
         d.changeElements("Space", DesignEdits::distributed(d.selectedElements(), Qt::Vertical));
     },
     [](const DesignDocument& d) {
         // Name 0..5.027, scan code in the middle with equal gaps, ML at 30.956.
         const Micrometres gap = (30956 - 5027 - 4763) / 2;
         EXPECT_EQ(named(d, "ppDBText3").top, 5027 + gap);
         EXPECT_EQ(named(d, "ppLabel2").top, 30956);
     }},
    {"CopyPaste",
     {"ppLabel3", "ppDBText5"},
     [](DesignDocument& d) {
         // The copy is taken from the selection and pasted 2000 to the right. ppLabel3 at left
         // 48154 gives a copy at 50154. The pasted elements are named ppLabel1 and ppDBText1 and
         // become the selection, and the copy keeps each property, including transparent.
         d.copySelection();
         d.paste(2000);
     },
     [](const DesignDocument& d) {
         EXPECT_EQ(named(d, "ppLabel1").caption, "RM");
         EXPECT_EQ(named(d, "ppLabel1").left, 48154 + 2000);
         EXPECT_EQ(named(d, "ppDBText1").fieldName, "ORDER_QTY");
         EXPECT_FALSE(named(d, "ppDBText1").transparent);
         EXPECT_EQ(d.selection(), (QStringList{"ppLabel1", "ppDBText1"}));
     }},
    {"PageSetup",
     {},
     [](DesignDocument& d) {
         // The page design is a value: it is edited as a copy and handed back whole through
         // setPageDesign, as one step.
         PageDesign design = d.pageDesign();
         design.page.orientation = Orientation::Landscape;
         design.columns.count = 4;
         design.columns.positions = {6350, 75000, 145000, 215000};
         design.bandHeight = 40000;
         d.setPageDesign(design);
     },
     [](const DesignDocument& d) {
         // In landscape the page width is the long side of the paper.
         EXPECT_EQ(d.layout().page.pageWidth(), 297000);
         EXPECT_EQ(d.layout().columns.positions.size(), 4);
         EXPECT_EQ(d.layout().band(BandKind::Detail).height, 40000);
     }},
    {"RotateRightTurnsASelectionKeepingItsBoxes",
     {"ppDBText2", "ppDBBarCode1"},
     [](DesignDocument& d) { d.rotateSelection(1); },
     [](const DesignDocument& d) {
         // A fresh built-in layout is the reference for each element's box before the turn.
         const ReportLayout builtIn = BuiltInLabelLayout::create();
         for (const char* name : {"ppDBText2", "ppDBBarCode1"}) {
             // Turning changes only the rotation. With the rotation set back to None, the element
             // must equal its built-in original field for field.
             ReportElement upright = named(d, name);
             EXPECT_EQ(upright.rotation, Rotation::Quarter) << name;
             upright.rotation = Rotation::None;
             EXPECT_EQ(upright, *std::find_if(builtIn.band(BandKind::Detail).elements.begin(),
                                              builtIn.band(BandKind::Detail).elements.end(),
                                              [&](const ReportElement& e) {
                                                  return e.name == QLatin1String(name);
                                              }));
         }
         // ppLabel2 was not selected, so it keeps no rotation.
         EXPECT_EQ(named(d, "ppLabel2").rotation, Rotation::None);
     }},
    {"RotateLeftGoesRoundToThreeQuarters",
     {"ppLabel2"},
     [](DesignDocument& d) { d.rotateSelection(-1); },
     [](const DesignDocument& d) {
         // Turning left from None wraps round to ThreeQuarters.
         EXPECT_EQ(named(d, "ppLabel2").rotation, Rotation::ThreeQuarters);
     }},
    {"DragOfManyMoves",
     {"ppDBText8", "ppLabel3"},
     [](DesignDocument& d) {
         // Each live step starts again from the saved "before" list, so the offsets do not add up.
         // The tenth step leaves both elements 1000 higher.
         const QList<ReportElement> before = d.selectedElements();
         for (int step = 1; step <= 10; ++step) {
             QList<ReportElement> live = before;
             for (ReportElement& e : live)
                 e.top -= step * 100;
             // replaceElements changes the document without adding undo steps. commitDrag then
             // records the whole drag as one "Move" step, going back to the "before" list.
             d.replaceElements(live);
         }
         d.commitDrag("Move", before);
     },
     [](const DesignDocument& d) {
         // ppDBText8 starts at top 10054 and ppLabel3 at 17992, and both rise by the last step's
         // 1000.
         EXPECT_EQ(named(d, "ppDBText8").top, 10054 - 1000);
         EXPECT_EQ(named(d, "ppLabel3").top, 17992 - 1000);
     }},
};

// The name field of each case becomes the test name's suffix.
INSTANTIATE_TEST_SUITE_P(Edits, DesignCommands, ::testing::ValuesIn(Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(DesignCommands, DragThatEndsWhereItStartedLeavesNoStep)
{
    DesignDocument doc(BuiltInLabelLayout::create());
    doc.setSelection({"ppDBText2"});
    // The drag moves the element 500 to the right and back again, so commitDrag finds the layout
    // equal to "before" and records nothing.
    const QList<ReportElement> before = doc.selectedElements();
    QList<ReportElement> live = before;
    live[0].left += 500;
    doc.replaceElements(live);
    doc.replaceElements(before);
    doc.commitDrag("Move", before);
    EXPECT_EQ(doc.undoStack().count(), 0);
    EXPECT_FALSE(doc.isModified());
}

// Commands hold names, not positions: an element taken away and brought back by undo is still
// the one an earlier command changes.
TEST(DesignCommands, UndoFindsElementsByNameAfterTheyWereRecreated)
{
    DesignDocument doc(BuiltInLabelLayout::create());
    const ReportLayout original = doc.layout();
    doc.setSelection({"ppLabel3"});
    // The three commands are a caption edit, a reorder and a deletion, in that order. The deletion
    // removes both elements that the first two commands named.
    doc.editSelection("Caption", [](ReportElement& e) { e.caption = "EUR"; });
    doc.setSelection({"ppDBText2"});
    doc.bringForward();
    doc.setSelection({"ppLabel3", "ppDBText2"});
    doc.deleteSelection();
    ASSERT_EQ(doc.undoStack().count(), 3);

    // Undoing the deletion must recreate ppLabel3 with its edited caption. The two undos after it
    // then have to find the recreated elements by name to restore the original layout.
    doc.undoStack().undo(); // both back, at their places
    EXPECT_EQ(doc.element("ppLabel3")->caption, "EUR");
    doc.undoStack().undo();
    doc.undoStack().undo();
    EXPECT_EQ(doc.layout(), original);
    // Redoing everything deletes the two elements again and leaves 9 of the 11.
    while (doc.undoStack().canRedo())
        doc.undoStack().redo();
    EXPECT_EQ(doc.element("ppLabel3"), nullptr);
    EXPECT_EQ(doc.elements().size(), 9);
}

TEST(DesignCommands, ChangesThatChangeNothingLeaveNoStep)
{
    DesignDocument doc(BuiltInLabelLayout::create());
    doc.setSelection({"ppDBText2"});
    // ppDBText2 is already bold in the built-in layout, so this edit changes nothing and records
    // no step. Handing back the unchanged page design likewise records none.
    doc.editSelection("Bold", [](ReportElement& e) { e.font.bold = true; }); // already bold
    doc.setPageDesign(doc.pageDesign());
    doc.setSelection({"ppDBText2"});
    doc.bringForward();
    // Forward and then back returns ppDBText2 to the front of the drawing order, but still counts
    // as two real steps.
    doc.sendBackward(); // two steps: forward, back
    doc.setSelection({"ppDBText2"});
    doc.sendBackward(); // already first: nothing
    EXPECT_EQ(doc.undoStack().count(), 2);
}

// One nudge or resize case: the start value used for both left and top, the step direction used on
// both axes, the snap and fine switches, the grid size, and the expected moved value.
struct NudgeCase
{
    const char* name;
    Micrometres left;
    int direction;
    bool snap;
    bool fine;
    Micrometres grid;
    Micrometres expected;
};

class Nudges : public ::testing::TestWithParam<NudgeCase>
{
};

TEST_P(Nudges, MoveToTheNextGridLineOrByAFineStep)
{
    const NudgeCase& c = GetParam();
    ReportElement e;
    e.left = c.left;
    // Left and top share one start value and one direction, so a single expected value checks both
    // axes.
    e.top = c.left;
    e.width = 10000;
    e.height = 5000;
    const QList<ReportElement> moved =
        DesignEdits::nudged({e}, c.direction, c.direction, c.grid, c.snap, c.fine);
    EXPECT_EQ(moved[0].left, c.expected);
    EXPECT_EQ(moved[0].top, c.expected);
    EXPECT_EQ(moved[0].width, 10000);

    // Resizing moves only the right and bottom edges by the same rule. With a width of 10000 and a
    // grid of 1000 or 500, the right edge lands on the expected value plus 10000. For example,
    // 13175 becomes 14000.
    const QList<ReportElement> sized =
        DesignEdits::resized({e}, c.direction, c.direction, c.grid, c.snap, c.fine);
    EXPECT_EQ(sized[0].left, c.left);
    EXPECT_EQ(sized[0].left + sized[0].width, c.expected + 10000);
}

// With snap on, a step goes to the next grid line in its direction: 3175 goes to 4000 or to 3000.
// With snap off, it moves a whole grid step and keeps the offset: 3175 becomes 4175. A fine step
// moves 100 whatever the grid.
const NudgeCase NudgeCases[] = {
    {"OnGridRight", 3000, 1, true, false, 1000, 4000},
    {"OnGridLeft", 3000, -1, true, false, 1000, 2000},
    {"BetweenLinesRight", 3175, 1, true, false, 1000, 4000},
    {"BetweenLinesLeft", 3175, -1, true, false, 1000, 3000},
    {"HalfMillimetreGrid", 3175, 1, true, false, 500, 3500},
    {"NoSnapKeepsOffset", 3175, 1, false, false, 1000, 4175},
    {"FineIgnoresGrid", 3175, 1, true, true, 1000, 3275},
    {"FineLeft", 3175, -1, false, true, 1000, 3075},
    {"AcrossZero", 500, -1, true, false, 1000, 0},
};

INSTANTIATE_TEST_SUITE_P(Keys, Nudges, ::testing::ValuesIn(NudgeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Snapping, GoesToTheNearestGridLine)
{
    // The value goes to the nearest line. 3500, exactly halfway, goes up to 4000, and -2600 goes
    // to -3000. A grid of 0 leaves the value as it is.
    EXPECT_EQ(DesignEdits::snapped(3175, 1000), 3000);
    EXPECT_EQ(DesignEdits::snapped(3500, 1000), 4000);
    EXPECT_EQ(DesignEdits::snapped(-2600, 1000), -3000);
    EXPECT_EQ(DesignEdits::snapped(3175, 0), 3175);
    EXPECT_EQ(DesignEdits::snapped(1260, 250), 1250);
}

TEST(Nudging, StopsAtTheLabelsLeftAndTopEdges)
{
    ReportElement e;
    e.left = 50;
    e.top = 0;
    // A fine step left would take left from 50 to -50, and up would take top to -100. Both stop at
    // 0.
    const QList<ReportElement> moved = DesignEdits::nudged({e}, -1, -1, 1000, false, true);
    EXPECT_EQ(moved[0].left, 0);
    EXPECT_EQ(moved[0].top, 0);
}

TEST(Resizing, NeverMakesASizeBelowZero)
{
    ReportElement e;
    e.left = 3000;
    e.width = 300;
    e.height = 0;
    // A whole grid step of 1000 would make the width of 300 negative, so it stops at 0, and a
    // height that is already 0 stays 0.
    const QList<ReportElement> sized = DesignEdits::resized({e}, -1, -1, 1000, false, false);
    EXPECT_EQ(sized[0].width, 0);
    EXPECT_EQ(sized[0].height, 0);
}

} // namespace

} // namespace shelvix::report
