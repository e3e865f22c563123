/*
 * Builds the Text group of the property panel and keeps it in step with one element in both
 * directions. load copies the element's field, caption, font, colour, alignment and background
 * into the widgets, and turns the field and caption editors on or off by the element's kind. Each
 * widget's commit signal passes a named lambda to the inherited edit, which changes the element.
 * The two helpers below decide from the kind alone whether the text is a field or a caption, and
 * load and the field and caption lambdas all ask them.
 */
#include "report/designer/TextFontEditor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>

namespace shelvix::report {

namespace {

// The text comes from a field (else it is the element's caption).
bool textFromField(const ElementKindInfo& kind)
{
    // A kind that takes a field but also has a caption counts as caption text, so its field editor
    // stays off.
    return kind.takesField && !kind.hasCaption;
}

// The caption is one line edited here (a memo's paragraphs have a box of their own).
bool oneLineCaption(const ElementKindInfo& kind)
{
    // Wrapping kinds are left out because their caption is edited in the Text layout group.
    return kind.hasCaption && !kind.wraps;
}

} // namespace

TextFontEditor::TextFontEditor(DesignDocument& document, const QStringList& fieldNames)
    : PropertyGroup(QStringLiteral("Text"), document), m_field(new QComboBox),
      m_caption(new QLineEdit), m_family(new QFontComboBox), m_size(new QDoubleSpinBox),
      m_bold(new QCheckBox(QStringLiteral("Bold"))),
      m_italic(new QCheckBox(QStringLiteral("Italic"))), m_colour(new QComboBox),
      m_alignment(new QComboBox), m_opaque(new QCheckBox(QStringLiteral("Opaque white background")))
{
    m_field->setObjectName(QStringLiteral("field"));
    m_field->addItems(fieldNames);
    m_caption->setObjectName(QStringLiteral("caption"));
    m_family->setObjectName(QStringLiteral("fontFamily"));
    m_size->setObjectName(QStringLiteral("fontSize"));
    m_size->setRange(ElementLimits::FontSize.minimum, ElementLimits::FontSize.maximum);
    m_size->setDecimals(1);
    m_colour->setObjectName(QStringLiteral("colour"));
    addColours(m_colour);
    m_alignment->setObjectName(QStringLiteral("alignment"));
    m_alignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")});
    form()->addRow(QStringLiteral("Field"), m_field);
    form()->addRow(QStringLiteral("Caption"), m_caption);
    form()->addRow(QStringLiteral("Font"), m_family);
    form()->addRow(QStringLiteral("Size (pt)"), m_size);
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    form()->addRow(QString(), styles);
    form()->addRow(QStringLiteral("Colour"), m_colour);
    form()->addRow(QStringLiteral("Alignment"), m_alignment);
    form()->addRow(QString(), m_opaque);

    // activated fires only on a user choice, not on the setCurrentText in load, so loading an
    // element never writes back. The lambda checks the kind itself, so an element whose text is
    // not a field keeps its field name.
    connect(m_field, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Field"), [v = m_field->currentText()](ReportElement& e) {
            if (textFromField(e.kindInfo()))
                e.fieldName = v;
        });
    });
    connect(m_caption, &QLineEdit::editingFinished, this, [this] {
        edit(QStringLiteral("Caption"), [v = m_caption->text()](ReportElement& e) {
            if (oneLineCaption(e.kindInfo()))
                e.caption = v;
        });
    });
    // The family as typed or chosen: a template may name a font this machine does not have.
    connect(m_family->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        // A blank entry is ignored, so clearing the line never leaves an element without a family
        // name.
        edit(QStringLiteral("Font"), [v = m_family->currentText().trimmed()](ReportElement& e) {
            if (!v.isEmpty())
                e.font.family = v;
        });
    });
    connect(m_family, &QFontComboBox::textActivated, this, [this](const QString& family) {
        edit(QStringLiteral("Font"), [v = family](ReportElement& e) { e.font.family = v; });
    });
    onFinished(m_size, [this](double size) {
        edit(QStringLiteral("Font size"), [size](ReportElement& e) { e.font.pointSize = size; });
    });
    connect(m_bold, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Bold"), [on](ReportElement& e) { e.font.bold = on; });
    });
    connect(m_italic, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Italic"), [on](ReportElement& e) { e.font.italic = on; });
    });
    // The colour is looked up when the item is chosen and captured as a value.
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Colour"), [c = colourAt(index)](ReportElement& e) { e.colour = c; });
    });
    // The index is cast straight to TextAlignment, and load casts back, so the three items must
    // stay in the enum's order.
    connect(m_alignment, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Alignment"),
             [index](ReportElement& e) { e.alignment = static_cast<TextAlignment>(index); });
    });
    // Unticking only sets transparent; the background is set to white either way.
    connect(m_opaque, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Background"), [on](ReportElement& e) {
            e.transparent = !on;
            e.background = ColorRef::white();
        });
    });
}

void TextFontEditor::load(const ReportElement& e)
{
    const ElementKindInfo& kind = e.kindInfo();
    m_field->setEnabled(textFromField(kind));
    m_caption->setEnabled(oneLineCaption(kind));
    m_caption->setVisible(!kind.wraps);
    // A field name missing from the pipeline's list is added so that setCurrentText can select it;
    // an empty name is not added.
    if (m_field->findText(e.fieldName) < 0 && !e.fieldName.isEmpty())
        m_field->addItem(e.fieldName);
    m_field->setCurrentText(e.fieldName);
    m_caption->setText(e.caption);
    // setCurrentFont selects the listed family that Qt matches to the name; setEditText then puts
    // the template's own name back in the line, so a font missing on this machine still shows as
    // named.
    m_family->setCurrentFont(QFont(e.font.family));
    m_family->setEditText(e.font.family);
    m_size->setValue(e.font.pointSize);
    m_bold->setChecked(e.font.bold);
    m_italic->setChecked(e.font.italic);
    m_colour->setCurrentIndex(colourIndex(e.colour));
    m_alignment->setCurrentIndex(static_cast<int>(e.alignment));
    m_opaque->setChecked(!e.transparent);
}

} // namespace shelvix::report
