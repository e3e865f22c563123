/*
 * Barcode property panel. Its widgets write into the element through edit() when the user changes
 * them, and load() copies an element back into them. showProblem() test-encodes the data the
 * barcode would print and shows why encoding fails.
 */
#include "report/designer/BarcodeEditor.h"

#include "report/barcode/BarcodeEncoder.h"
#include "report/barcode/Symbology.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QLabel>
#include <QSpinBox>

namespace shelvix::report {

BarcodeEditor::BarcodeEditor(DesignDocument& document, const QStringList& fieldNames)
    : PropertyGroup(QStringLiteral("Barcode"), document), m_field(new QComboBox),
      m_symbology(new QComboBox), m_moduleWidth(new QDoubleSpinBox), m_ratio(new QSpinBox),
      m_digits(new QCheckBox(QStringLiteral("Print the digits"))), m_problem(new QLabel)
{
    m_field->setObjectName(QStringLiteral("barcodeField"));
    m_field->addItems(fieldNames);
    m_symbology->setObjectName(QStringLiteral("symbology"));
    // Only the known symbology names are offered at first; load() adds any other stored name.
    m_symbology->addItems(Symbology::names());
    m_moduleWidth->setObjectName(QStringLiteral("moduleWidth"));
    // The range is the element's micrometre limits converted to millimetres, shown to three
    // decimals.
    m_moduleWidth->setRange(toMillimetres(ElementLimits::BarWidth.minimum),
                            toMillimetres(ElementLimits::BarWidth.maximum));
    m_moduleWidth->setDecimals(3);
    m_moduleWidth->setSingleStep(0.01);
    m_ratio->setObjectName(QStringLiteral("ratio"));
    // The ratio stays in the template's stored units, unconverted.
    m_ratio->setRange(ElementLimits::WideRatio.minimum, ElementLimits::WideRatio.maximum);
    m_ratio->setToolTip(QStringLiteral("Wide-to-narrow ratio as the template stores it "
                                       "(76200 is 3:1); each symbology prints its own ratio"));
    form()->addRow(QStringLiteral("Field"), m_field);
    form()->addRow(QStringLiteral("Symbology"), m_symbology);
    form()->addRow(QStringLiteral("Module (mm)"), m_moduleWidth);
    form()->addRow(QStringLiteral("Ratio"), m_ratio);
    form()->addRow(QString(), m_digits);
    // Why the barcode prints as an empty box, when its data cannot be encoded.
    m_problem->setObjectName(QStringLiteral("barcodeProblem"));
    m_problem->setWordWrap(true);
    m_problem->setStyleSheet(QStringLiteral("color: #c00000"));
    m_problem->hide();
    form()->addRow(m_problem);

    // activated fires only on a user's choice, so load()'s setCurrentText does not turn back into
    // an edit; the chosen text is copied into the lambda when the signal arrives.
    connect(m_symbology, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Symbology"),
             [v = m_symbology->currentText()](ReportElement& e) { e.barcode.symbology = v; });
    });
    connect(m_field, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Barcode field"),
             [v = m_field->currentText()](ReportElement& e) { e.fieldName = v; });
    });
    onFinished(m_moduleWidth, [this](double mm) {
        // The millimetre value is converted back to micrometres before it is stored.
        edit(QStringLiteral("Module width"),
             [v = Units::fromMillimetres(mm)](ReportElement& e) { e.barcode.barWidth = v; });
    });
    onFinished(m_ratio, [this](int ratio) {
        edit(QStringLiteral("Ratio"),
             [ratio](ReportElement& e) { e.barcode.wideToNarrowRatio = ratio; });
    });
    // clicked is not emitted by setChecked, so loading an element writes nothing back.
    connect(m_digits, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Digits"), [on](ReportElement& e) { e.barcode.humanReadable = on; });
    });
}

void BarcodeEditor::load(const ReportElement& e)
{
    // A stored field missing from the offered names is added so it shows instead of being
    // replaced; an empty name is not added.
    if (m_field->findText(e.fieldName) < 0 && !e.fieldName.isEmpty())
        m_field->addItem(e.fieldName);
    m_field->setCurrentText(e.fieldName);
    // An unknown symbology is added as well, with no empty check, so even an empty name becomes an
    // entry.
    if (m_symbology->findText(e.barcode.symbology) < 0)
        m_symbology->addItem(e.barcode.symbology);
    m_symbology->setCurrentText(e.barcode.symbology);
    m_moduleWidth->setValue(toMillimetres(e.barcode.barWidth));
    m_ratio->setValue(e.barcode.wideToNarrowRatio);
    m_digits->setChecked(e.barcode.humanReadable);
    // Each load re-checks the element's data, so the warning follows the selection.
    showProblem(e);
}

void BarcodeEditor::showProblem(const ReportElement& e)
{
    // The data the first label shows, or the designer's sample when there are no rows.
    std::optional<QString> data = m_barcodeData ? m_barcodeData(e.fieldName) : std::nullopt;
    const Symbology* symbology = Symbology::find(e.barcode.symbology);
    // Without a callback, or when there are no rows, the symbology's sample stands in; an unknown
    // symbology leaves the data empty, and an empty string is encoded.
    if (!data && symbology)
        data = symbology->sample;
    QString problem;
    const BarcodeEncoding encoding = BarcodeEncoder::encode(e.barcode, data.value_or(QString()));
    // A failed encoding shows its reason and the data that was tried; success leaves the text
    // empty and the label hidden.
    if (!encoding)
        problem = QStringLiteral("Prints as an empty box: %1 (data \"%2\")")
                      .arg(encoding.problem, data.value_or(QString()));
    m_problem->setText(problem);
    m_problem->setVisible(!problem.isEmpty());
}

} // namespace shelvix::report
