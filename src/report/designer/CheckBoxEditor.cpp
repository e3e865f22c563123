#include "report/designer/CheckBoxEditor.h"

#include <QComboBox>
#include <QFormLayout>

namespace shelvix::report {

CheckBoxEditor::CheckBoxEditor(DesignDocument& document, const QStringList& fieldNames)
    : PropertyGroup(QStringLiteral("Check box"), document), m_field(new QComboBox),
      m_style(new QComboBox)
{
    m_field->setObjectName(QStringLiteral("checkField"));
    m_field->addItems(fieldNames);
    m_style->setObjectName(QStringLiteral("checkStyle"));
    m_style->addItems({QStringLiteral("Cross"), QStringLiteral("Tick")});
    form()->addRow(QStringLiteral("Field"), m_field);
    form()->addRow(QStringLiteral("Mark"), m_style);
    connect(m_field, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Check box field"),
             [v = m_field->currentText()](ReportElement& e) { e.fieldName = v; });
    });
    connect(m_style, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Check mark"),
             [index](ReportElement& e) { e.checkStyle = static_cast<CheckStyle>(index); });
    });
}

void CheckBoxEditor::load(const ReportElement& e)
{
    // A stored field missing from the list is added so it can be shown; an empty name is not.
    if (m_field->findText(e.fieldName) < 0 && !e.fieldName.isEmpty())
        m_field->addItem(e.fieldName);
    m_field->setCurrentText(e.fieldName);
    m_style->setCurrentIndex(static_cast<int>(e.checkStyle));
}

} // namespace shelvix::report
