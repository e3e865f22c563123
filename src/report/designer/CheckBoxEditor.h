#pragma once

#include "report/designer/PropertyGroup.h"

#include <QStringList>

namespace shelvix::report {

// A check box's field and the mark it shows.
class CheckBoxEditor : public PropertyGroup
{
public:
    CheckBoxEditor(DesignDocument& document, const QStringList& fieldNames);

    bool appliesTo(const ElementKindInfo& kind) const override { return kind.isCheckMark; }

protected:
    void load(const ReportElement& e) override;

private:
    QComboBox* m_field;
    QComboBox* m_style;
};

} // namespace shelvix::report
