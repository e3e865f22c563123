/*
 * Builds the Text layout group: the memo box, the wrap and shrink settings and the line spacing.
 * load fills these from one element, and each control's commit passes a lambda to the inherited
 * edit. The memo box and its Apply button appear only for kinds whose caption wraps, and a memo's
 * text is committed by the button, not by typing.
 */
#include "report/designer/TextLayoutEditor.h"

#include <QCheckBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>

namespace shelvix::report {

namespace {

// Paragraphs of a caption, edited in a box of several lines.
bool paragraphs(const ElementKindInfo& kind)
{
    // The counterpart of oneLineCaption in the Text group: together they split captions by whether
    // the kind wraps.
    return kind.hasCaption && kind.wraps;
}

} // namespace

TextLayoutEditor::TextLayoutEditor(DesignDocument& document)
    : PropertyGroup(QStringLiteral("Text layout"), document), m_memo(new QPlainTextEdit),
      m_applyMemo(new QPushButton(QStringLiteral("Apply text"))),
      m_wordWrap(new QCheckBox(QStringLiteral("Word wrap"))),
      m_shrink(new QCheckBox(QStringLiteral("Shrink to fit"))), m_minSize(new QDoubleSpinBox),
      m_lineSpacing(new QSpinBox)
{
    m_memo->setObjectName(QStringLiteral("memoText"));
    // Tab moves focus onward instead of typing a tab into the text.
    m_memo->setTabChangesFocus(true);
    m_memo->setMaximumHeight(90);
    m_applyMemo->setObjectName(QStringLiteral("applyMemo"));
    m_wordWrap->setObjectName(QStringLiteral("wordWrap"));
    m_shrink->setObjectName(QStringLiteral("shrinkToFit"));
    m_minSize->setObjectName(QStringLiteral("minFontSize"));
    m_minSize->setRange(ElementLimits::FontSize.minimum, ElementLimits::FontSize.maximum);
    m_minSize->setDecimals(1);
    // With keyboard tracking off, the box emits valueChanged only when typing ends, not after
    // every digit.
    m_minSize->setKeyboardTracking(false);
    m_lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    m_lineSpacing->setRange(ElementLimits::LineSpacing.minimum, ElementLimits::LineSpacing.maximum);
    m_lineSpacing->setSuffix(QStringLiteral(" %"));
    m_lineSpacing->setKeyboardTracking(false);
    form()->addRow(QStringLiteral("Text"), m_memo);
    form()->addRow(QString(), m_applyMemo);
    auto* fitting = new QHBoxLayout;
    fitting->addWidget(m_wordWrap);
    fitting->addWidget(m_shrink);
    form()->addRow(QString(), fitting);
    form()->addRow(QStringLiteral("Smallest size (pt)"), m_minSize);
    form()->addRow(QStringLiteral("Line spacing"), m_lineSpacing);

    connect(m_applyMemo, &QPushButton::clicked, this, [this] {
        // The kind is checked again inside the lambda, so an element whose caption does not wrap
        // keeps its caption.
        edit(QStringLiteral("Text"), [v = m_memo->toPlainText()](ReportElement& e) {
            if (paragraphs(e.kindInfo()))
                e.caption = v;
        });
    });
    connect(m_wordWrap, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Word wrap"), [on](ReportElement& e) { e.wordWrap = on; });
    });
    connect(m_shrink, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Shrink to fit"), [on](ReportElement& e) { e.shrinkToFit = on; });
    });
    onFinished(m_minSize, [this](double size) {
        edit(QStringLiteral("Smallest size"), [size](ReportElement& e) { e.minFontSize = size; });
    });
    onFinished(m_lineSpacing, [this](int percent) {
        edit(QStringLiteral("Line spacing"),
             [percent](ReportElement& e) { e.lineSpacing = percent; });
    });
}

void TextLayoutEditor::load(const ReportElement& e)
{
    const ElementKindInfo& kind = e.kindInfo();
    const bool memo = paragraphs(kind);
    m_memo->setVisible(memo);
    m_applyMemo->setVisible(memo);
    // setPlainText resets the cursor, so it is skipped when the text already matches; when the
    // text differs, unapplied typing in the box is replaced.
    if (memo && m_memo->toPlainText() != e.caption)
        m_memo->setPlainText(e.caption);
    // A wrapping kind always wraps: the box shows ticked and is locked, whatever wordWrap holds.
    m_wordWrap->setChecked(e.wordWrap || kind.wraps);
    m_wordWrap->setEnabled(!kind.wraps);
    m_shrink->setChecked(e.shrinkToFit);
    m_minSize->setValue(e.minFontSize);
    // The smallest size matters only while shrink to fit is on.
    m_minSize->setEnabled(e.shrinkToFit);
    m_lineSpacing->setValue(e.lineSpacing);
}

} // namespace shelvix::report
