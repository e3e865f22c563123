#pragma once

#include "report/designer/PropertyGroup.h"

namespace shelvix::report {

// Position and size of any element, in millimetres, and its rotation (the box stays the upright
// element's).
class GeometryEditor : public PropertyGroup
{
public:
    explicit GeometryEditor(DesignDocument& document);

    bool appliesTo(const ElementKindInfo&) const override { return true; }

protected:
    void load(const ReportElement& e) override;

private:
    QDoubleSpinBox* m_left;
    QDoubleSpinBox* m_top;
    QDoubleSpinBox* m_width;
    QDoubleSpinBox* m_height;
    QComboBox* m_rotation;
};

} // namespace shelvix::report
