#pragma once

#include "report/designer/PropertyGroup.h"

namespace shelvix::report {

// The pen of lines, shapes and check boxes, and a shape's outline, corners and fill.
class PenFillEditor : public PropertyGroup
{
public:
    explicit PenFillEditor(DesignDocument& document);

    bool appliesTo(const ElementKindInfo& kind) const override { return kind.hasPen; }

protected:
    void load(const ReportElement& e) override;

private:
    QComboBox* m_shapeKind;
    QDoubleSpinBox* m_radius;
    QDoubleSpinBox* m_pen;
    QComboBox* m_penColour;
    QComboBox* m_fill;
};

} // namespace shelvix::report
