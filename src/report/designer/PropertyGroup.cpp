/*
 * Provides the shared machinery of the property groups: a group box with a form layout, and
 * loading an element into the boxes while their signals are blocked. It records what each number
 * box showed and sends changes to the document as one undo step, limited to the elements the group
 * edits. Subclasses build rows with form(), make length boxes with millimetres and connect them
 * with onFinished. onFinished compares a box's value against m_shown, so leaving an unchanged box
 * writes nothing. The colour helpers share one fixed table, so a colour index means the same
 * colour in every colour box.
 */
#include "report/designer/PropertyGroup.h"

#include "report/designer/DesignDocument.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QSignalBlocker>
#include <QSpinBox>
#include <cmath>
#include <iterator>
#include <memory>
#include <vector>

namespace shelvix::report {

namespace {

struct NamedColour
{
    const char* name;
    ColorRef colour;
};
// The table's order is the combo order: item i of any box filled by addColours is Colours[i].
const NamedColour Colours[] = {
    {"Window text", ColorRef::windowText()},
    {"Black", ColorRef::black()},
    {"White", ColorRef::white()},
    {"Red", ColorRef::fixed(0xc00000)},
    {"Green", ColorRef::fixed(0x008000)},
    {"Blue", ColorRef::fixed(0x0000c0)},
    {"Grey", ColorRef::fixed(0x808080)},
};

} // namespace

PropertyGroup::PropertyGroup(const QString& title, DesignDocument& document)
    : QGroupBox(title), m_document(document), m_form(new QFormLayout(this))
{
    m_form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
}

void PropertyGroup::showElement(const ReportElement& e)
{
    const bool applies = appliesTo(e.kindInfo());
    setVisible(applies);
    if (!applies)
        return;
    // The boxes of a form are the group's own children, however the rows nest them.
    const QList<QWidget*> boxes = findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
    // Each blocker restores its box's signals when the vector is destroyed on return, after load
    // and the recording of m_shown.
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    blockers.reserve(boxes.size());
    for (QWidget* box : boxes)
        blockers.push_back(std::make_unique<QSignalBlocker>(box));
    load(e);
    // m_shown is rebuilt from the boxes after load, so it holds the values actually shown. A value
    // outside a box's range has already been clamped by the box, and the clamped number is what
    // gets recorded.
    m_shown.clear();
    for (QWidget* box : boxes) {
        if (auto* number = qobject_cast<QDoubleSpinBox*>(box))
            m_shown.insert(number, number->value());
        else if (auto* whole = qobject_cast<QSpinBox*>(box))
            m_shown.insert(whole, whole->value());
    }
}

void PropertyGroup::edit(const QString& text, const std::function<void(ReportElement&)>& change)
{
    // Selected elements this group does not edit pass through unchanged, yet the whole change is
    // still one undo step.
    m_document.editSelection(text, [this, &change](ReportElement& e) {
        if (appliesTo(e.kindInfo()))
            change(e);
    });
}

QDoubleSpinBox* PropertyGroup::millimetres(const QString& name, Limits<Micrometres> limits)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(toMillimetres(limits.minimum), toMillimetres(limits.maximum));
    // Three decimals of a millimetre is a resolution of one micrometre.
    box->setDecimals(3);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    // With keyboard tracking off, the box does not report each keystroke as a new value while the
    // operator types.
    box->setKeyboardTracking(false);
    return box;
}

void PropertyGroup::onFinished(QDoubleSpinBox* box, const std::function<void(double)>& apply)
{
    connect(box, &QDoubleSpinBox::editingFinished, this, [this, box, apply] {
        const auto shown = m_shown.constFind(box);
        // A box missing from m_shown always applies its value; otherwise the value must differ
        // from the one shown. Example: shown 2.5, left at 2.5, so nothing is written; left at 3.0,
        // so apply(3.0) runs.
        if (shown == m_shown.cend() || *shown != box->value())
            apply(box->value());
    });
}

void PropertyGroup::onFinished(QSpinBox* box, const std::function<void(int)>& apply)
{
    connect(box, &QSpinBox::editingFinished, this, [this, box, apply] {
        const auto shown = m_shown.constFind(box);
        if (shown == m_shown.cend() || *shown != box->value())
            apply(box->value());
    });
}

void PropertyGroup::addColours(QComboBox* box)
{
    for (const NamedColour& c : Colours)
        box->addItem(QString::fromLatin1(c.name));
}

int PropertyGroup::colourIndex(const ColorRef& colour)
{
    for (int i = 0; i < static_cast<int>(std::size(Colours)); ++i)
        if (Colours[i].colour == colour)
            return i;
    // A custom colour that is not in the table.
    return -1;
}

ColorRef PropertyGroup::colourAt(int index)
{
    // index must lie within the table, 0 to 6 for its seven entries.
    return Colours[index].colour;
}

} // namespace shelvix::report
