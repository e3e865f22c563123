#pragma once

#include "report/designer/PropertyGroup.h"

#include <QStringList>

class QCheckBox;
class QFontComboBox;
class QLineEdit;

namespace shelvix::report {

// The text of a text element and how it looks: its field (from the pipeline's field list) or
// its caption, font, colour, alignment and background.
class TextFontEditor : public PropertyGroup
{
public:
    TextFontEditor(DesignDocument& document, const QStringList& fieldNames);

    bool appliesTo(const ElementKindInfo& kind) const override { return kind.hasText; }

protected:
    void load(const ReportElement& e) override;

private:
    QComboBox* m_field;
    QLineEdit* m_caption;
    QFontComboBox* m_family;
    QDoubleSpinBox* m_size;
    QCheckBox* m_bold;
    QCheckBox* m_italic;
    QComboBox* m_colour;
    QComboBox* m_alignment;
    QCheckBox* m_opaque;
};

} // namespace shelvix::report
