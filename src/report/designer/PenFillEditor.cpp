/*
 * Edits the pen width and colour of any element kind with a pen, and for kinds with a shape also
 * the shape, corner radius and fill. load fills the boxes from one element; each box's signal
 * becomes one undo step through edit. The shape, corner and fill edits skip elements without a
 * shape, so a selection of lines and shapes changes only the pen of the lines. The fill combo has
 * an extra first entry, None, so its indices sit one above the shared colour list.
 */
#include "report/designer/PenFillEditor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace shelvix::report {

// The length boxes come from millimetres, so their ranges follow the element length limits and
// they only report a value once editing finishes.
PenFillEditor::PenFillEditor(DesignDocument& document)
    : PropertyGroup(QStringLiteral("Shape"), document), m_shapeKind(new QComboBox),
      m_radius(millimetres(QStringLiteral("cornerRadius"), ElementLimits::Length)),
      m_pen(millimetres(QStringLiteral("pen"), ElementLimits::Length)), m_penColour(new QComboBox),
      m_fill(new QComboBox)
{
    m_shapeKind->setObjectName(QStringLiteral("shapeKind"));
    m_shapeKind->addItems({QStringLiteral("Rectangle"), QStringLiteral("Rounded rectangle"),
                           QStringLiteral("Ellipse")});
    m_penColour->setObjectName(QStringLiteral("penColour"));
    addColours(m_penColour);
    m_fill->setObjectName(QStringLiteral("fill"));
    // None goes first, so in this combo index 0 means transparent and index n means colour n - 1
    // of the shared list.
    m_fill->addItem(QStringLiteral("None"));
    addColours(m_fill);
    form()->addRow(QStringLiteral("Shape"), m_shapeKind);
    form()->addRow(QStringLiteral("Corner radius"), m_radius);
    form()->addRow(QStringLiteral("Pen (mm)"), m_pen);
    form()->addRow(QStringLiteral("Pen colour"), m_penColour);
    form()->addRow(QStringLiteral("Fill"), m_fill);

    // onFinished writes only when the value differs from the one load showed, so tabbing through
    // the box adds no undo step.
    onFinished(m_pen, [this](double mm) {
        edit(QStringLiteral("Pen"),
             [v = Units::fromMillimetres(mm)](ReportElement& e) { e.penWidth = v; });
    });
    connect(m_penColour, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Pen colour"),
             [c = colourAt(index)](ReportElement& e) { e.colour = c; });
    });
    connect(m_shapeKind, &QComboBox::activated, this, [this](int index) {
        // The combo index is cast straight to ShapeKind, here and in load, so the item order has
        // to match the enum's order.
        edit(QStringLiteral("Shape"), [index](ReportElement& e) {
            if (e.kindInfo().hasShape)
                e.shape = static_cast<ShapeKind>(index);
        });
    });
    onFinished(m_radius, [this](double mm) {
        edit(QStringLiteral("Corner radius"), [v = Units::fromMillimetres(mm)](ReportElement& e) {
            if (e.kindInfo().hasShape)
                e.cornerRadius = v;
        });
    });
    connect(m_fill, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Fill"), [index](ReportElement& e) {
            if (!e.kindInfo().hasShape)
                return;
            // Example: index 0 makes the element transparent and leaves its background as it was;
            // index 3 clears transparency and sets the background to colourAt(2).
            e.transparent = index == 0;
            if (index > 0)
                e.background = colourAt(index - 1);
        });
    });
}

void PenFillEditor::load(const ReportElement& e)
{
    const bool shape = e.kindInfo().hasShape;
    // Elements without a shape only have a pen, so the group is titled Line and the shape, radius
    // and fill rows are hidden.
    setTitle(shape ? QStringLiteral("Shape") : QStringLiteral("Line"));
    m_shapeKind->setVisible(shape);
    m_radius->setVisible(shape);
    m_fill->setVisible(shape);
    m_shapeKind->setCurrentIndex(static_cast<int>(e.shape));
    m_radius->setValue(toMillimetres(e.cornerRadius));
    // The radius stays visible for every shape but can be edited only on a rounded rectangle.
    m_radius->setEnabled(e.shape == ShapeKind::RoundedRectangle);
    m_pen->setValue(toMillimetres(e.penWidth));
    m_penColour->setCurrentIndex(colourIndex(e.colour));
    const int fill = colourIndex(e.background);
    // A background missing from the colour list shows as None, just as a transparent fill does:
    // colourIndex returns -1, which maps to index 0.
    m_fill->setCurrentIndex(e.transparent || fill < 0 ? 0 : fill + 1);
}

} // namespace shelvix::report
