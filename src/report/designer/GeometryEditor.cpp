/*
 * A property group for the box and rotation of any element: four millimetre spin boxes and a
 * quarter-turn combo box. load fills the widgets from one element. Each finished spin box or
 * chosen rotation goes to PropertyGroup's edit, with a label and a lambda that sets one field,
 * converted back to micrometres.
 */
#include "report/designer/GeometryEditor.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>

namespace shelvix::report {

GeometryEditor::GeometryEditor(DesignDocument& document)
    : PropertyGroup(QStringLiteral("Position and size (mm)"), document),
      m_left(millimetres(QStringLiteral("left"), ElementLimits::Length)),
      m_top(millimetres(QStringLiteral("top"), ElementLimits::Length)),
      m_width(millimetres(QStringLiteral("width"), ElementLimits::Length)),
      m_height(millimetres(QStringLiteral("height"), ElementLimits::Length)),
      m_rotation(new QComboBox)
{
    m_rotation->setObjectName(QStringLiteral("rotation"));
    // Items 0 to 3 show 0°, 90°, 180° and 270°. The item index is cast straight to Rotation in the
    // handler and back in load, so the enum's order must follow these items.
    for (int quarter = 0; quarter < 4; ++quarter)
        m_rotation->addItem(QStringLiteral("%1\u00b0").arg(quarter * 90));
    form()->addRow(QStringLiteral("Left"), m_left);
    form()->addRow(QStringLiteral("Top"), m_top);
    form()->addRow(QStringLiteral("Width"), m_width);
    form()->addRow(QStringLiteral("Height"), m_height);
    form()->addRow(QStringLiteral("Rotation"), m_rotation);
    // activated comes only from the user's choice, not from setCurrentIndex in load, so showing an
    // element does not make an edit.
    connect(m_rotation, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Rotation"), [rotation = static_cast<Rotation>(index)](
                                             ReportElement& e) { e.rotation = rotation; });
    });
    // The typed millimetres are converted once when the spin box finishes, and the lambda captures
    // the micrometre value.
    onFinished(m_left, [this](double mm) {
        edit(QStringLiteral("Left"),
             [v = Units::fromMillimetres(mm)](ReportElement& e) { e.left = v; });
    });
    onFinished(m_top, [this](double mm) {
        edit(QStringLiteral("Top"),
             [v = Units::fromMillimetres(mm)](ReportElement& e) { e.top = v; });
    });
    onFinished(m_width, [this](double mm) {
        edit(QStringLiteral("Width"),
             [v = Units::fromMillimetres(mm)](ReportElement& e) { e.width = v; });
    });
    onFinished(m_height, [this](double mm) {
        edit(QStringLiteral("Height"),
             [v = Units::fromMillimetres(mm)](ReportElement& e) { e.height = v; });
    });
}

// The rotation index is the enum's integer value, the inverse of the cast in the constructor's
// handler.
void GeometryEditor::load(const ReportElement& e)
{
    m_left->setValue(toMillimetres(e.left));
    m_top->setValue(toMillimetres(e.top));
    m_width->setValue(toMillimetres(e.width));
    m_height->setValue(toMillimetres(e.height));
    m_rotation->setCurrentIndex(static_cast<int>(e.rotation));
}

} // namespace shelvix::report
