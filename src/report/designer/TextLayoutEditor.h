#pragma once

#include "report/designer/PropertyGroup.h"

class QCheckBox;
class QPlainTextEdit;
class QPushButton;

namespace shelvix::report {

// How a text element lays its text out: word wrap, shrink to fit and its smallest size, line
// spacing, and a memo's paragraphs.
class TextLayoutEditor : public PropertyGroup
{
public:
    explicit TextLayoutEditor(DesignDocument& document);

    bool appliesTo(const ElementKindInfo& kind) const override { return kind.hasText; }

protected:
    void load(const ReportElement& e) override;

private:
    QPlainTextEdit* m_memo;
    QPushButton* m_applyMemo;
    QCheckBox* m_wordWrap;
    QCheckBox* m_shrink;
    QDoubleSpinBox* m_minSize;
    QSpinBox* m_lineSpacing;
};

} // namespace shelvix::report
