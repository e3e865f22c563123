#include "report/designer/PropertyPanel.h"

#include "report/barcode/BarcodeEncoder.h"
#include "report/barcode/Symbology.h"
#include "report/designer/DesignDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QVBoxLayout>
#include <cmath>

namespace shelvix::report {

namespace {

Micrometres micrometres(double millimetres)
{
    return static_cast<Micrometres>(std::lround(millimetres * 1000));
}

// Colours offered for text: the system's window text (black on paper) and fixed colours.
struct NamedColour
{
    const char* name;
    ColorRef colour;
};
const NamedColour Colours[] = {
    {"Window text", ColorRef::windowText()},
    {"Black", ColorRef::black()},
    {"White", ColorRef::white()},
    {"Red", ColorRef::fixed(0xc00000)},
    {"Green", ColorRef::fixed(0x008000)},
    {"Blue", ColorRef::fixed(0x0000c0)},
    {"Grey", ColorRef::fixed(0x808080)},
};

QGroupBox* group(const QString& title, QFormLayout*& form)
{
    auto* box = new QGroupBox(title);
    form = new QFormLayout(box);
    form->setFieldGrowthPolicy(QFormLayout::AllNonFixedFieldsGrow);
    return box;
}

bool isText(const ReportElement& e)
{
    return e.kind == ElementKind::Caption || e.kind == ElementKind::FieldText;
}

} // namespace

PropertyPanel::PropertyPanel(DesignDocument& document, QStringList fieldNames, QWidget* parent)
    : QWidget(parent), m_document(document), m_fieldNames(std::move(fieldNames))
{
    setObjectName(QStringLiteral("propertyPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("elementName"));
    layout->addWidget(m_name);

    QFormLayout* form = nullptr;
    m_geometry = group(QStringLiteral("Position and size (mm)"), form);
    m_left = millimetres(QStringLiteral("left"), 1000);
    m_top = millimetres(QStringLiteral("top"), 1000);
    m_width = millimetres(QStringLiteral("width"), 1000);
    m_height = millimetres(QStringLiteral("height"), 1000);
    form->addRow(QStringLiteral("Left"), m_left);
    form->addRow(QStringLiteral("Top"), m_top);
    form->addRow(QStringLiteral("Width"), m_width);
    form->addRow(QStringLiteral("Height"), m_height);
    layout->addWidget(m_geometry);
    connect(m_left, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Left"),
             [v = micrometres(m_left->value())](ReportElement& e) { e.left = v; });
    });
    connect(m_top, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Top"),
             [v = micrometres(m_top->value())](ReportElement& e) { e.top = v; });
    });
    connect(m_width, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Width"),
             [v = micrometres(m_width->value())](ReportElement& e) { e.width = v; });
    });
    connect(m_height, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Height"),
             [v = micrometres(m_height->value())](ReportElement& e) { e.height = v; });
    });

    m_text = group(QStringLiteral("Text"), form);
    m_field = new QComboBox;
    m_field->setObjectName(QStringLiteral("field"));
    m_field->addItems(m_fieldNames);
    m_caption = new QLineEdit;
    m_caption->setObjectName(QStringLiteral("caption"));
    m_family = new QFontComboBox;
    m_family->setObjectName(QStringLiteral("fontFamily"));
    m_size = new QDoubleSpinBox;
    m_size->setObjectName(QStringLiteral("fontSize"));
    m_size->setRange(4, 144);
    m_size->setDecimals(1);
    m_bold = new QCheckBox(QStringLiteral("Bold"));
    m_italic = new QCheckBox(QStringLiteral("Italic"));
    m_colour = new QComboBox;
    m_colour->setObjectName(QStringLiteral("colour"));
    fillColours(m_colour);
    m_alignment = new QComboBox;
    m_alignment->setObjectName(QStringLiteral("alignment"));
    m_alignment->addItems(
        {QStringLiteral("Left"), QStringLiteral("Centre"), QStringLiteral("Right")});
    m_opaque = new QCheckBox(QStringLiteral("Opaque white background"));
    form->addRow(QStringLiteral("Field"), m_field);
    form->addRow(QStringLiteral("Caption"), m_caption);
    form->addRow(QStringLiteral("Font"), m_family);
    form->addRow(QStringLiteral("Size (pt)"), m_size);
    auto* styles = new QHBoxLayout;
    styles->addWidget(m_bold);
    styles->addWidget(m_italic);
    form->addRow(QString(), styles);
    form->addRow(QStringLiteral("Colour"), m_colour);
    form->addRow(QStringLiteral("Alignment"), m_alignment);
    form->addRow(QString(), m_opaque);
    layout->addWidget(m_text);
    connect(m_field, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Field"), [v = m_field->currentText()](ReportElement& e) {
            if (e.kind == ElementKind::FieldText)
                e.fieldName = v;
        });
    });
    connect(m_caption, &QLineEdit::editingFinished, this, [this] {
        edit(QStringLiteral("Caption"), [v = m_caption->text()](ReportElement& e) {
            if (e.kind == ElementKind::Caption)
                e.caption = v;
        });
    });
    // The family as typed or chosen: a template may name a font this machine does not have.
    connect(m_family->lineEdit(), &QLineEdit::editingFinished, this, [this] {
        edit(QStringLiteral("Font"), [v = m_family->currentText().trimmed()](ReportElement& e) {
            if (isText(e) && !v.isEmpty())
                e.font.family = v;
        });
    });
    connect(m_family, &QFontComboBox::textActivated, this, [this](const QString& family) {
        edit(QStringLiteral("Font"), [v = family](ReportElement& e) {
            if (isText(e))
                e.font.family = v;
        });
    });
    connect(m_size, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Font size"), [v = m_size->value()](ReportElement& e) {
            if (isText(e))
                e.font.pointSize = v;
        });
    });
    connect(m_bold, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Bold"), [on](ReportElement& e) {
            if (isText(e))
                e.font.bold = on;
        });
    });
    connect(m_italic, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Italic"), [on](ReportElement& e) {
            if (isText(e))
                e.font.italic = on;
        });
    });
    connect(m_colour, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Colour"), [c = Colours[index].colour](ReportElement& e) {
            if (isText(e))
                e.colour = c;
        });
    });
    connect(m_alignment, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Alignment"), [index](ReportElement& e) {
            if (isText(e))
                e.alignment = static_cast<TextAlignment>(index);
        });
    });
    connect(m_opaque, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Background"), [on](ReportElement& e) {
            if (isText(e)) {
                e.transparent = !on;
                e.background = ColorRef::white();
            }
        });
    });

    m_barcode = group(QStringLiteral("Barcode"), form);
    m_barcodeField = new QComboBox;
    m_barcodeField->setObjectName(QStringLiteral("barcodeField"));
    m_barcodeField->addItems(m_fieldNames);
    m_symbology = new QComboBox;
    m_symbology->setObjectName(QStringLiteral("symbology"));
    m_symbology->addItems(Symbology::names());
    m_moduleWidth = new QDoubleSpinBox;
    m_moduleWidth->setObjectName(QStringLiteral("moduleWidth"));
    m_moduleWidth->setRange(0.1, 2);
    m_moduleWidth->setDecimals(3);
    m_moduleWidth->setSingleStep(0.01);
    m_ratio = new QSpinBox;
    m_ratio->setObjectName(QStringLiteral("ratio"));
    m_ratio->setRange(0, 1000000);
    m_ratio->setToolTip(QStringLiteral("Wide-to-narrow ratio as the template stores it "
                                       "(76200 is 3:1); each symbology prints its own ratio"));
    m_digits = new QCheckBox(QStringLiteral("Print the digits"));
    form->addRow(QStringLiteral("Field"), m_barcodeField);
    form->addRow(QStringLiteral("Symbology"), m_symbology);
    form->addRow(QStringLiteral("Module (mm)"), m_moduleWidth);
    form->addRow(QStringLiteral("Ratio"), m_ratio);
    form->addRow(QString(), m_digits);
    // Why the barcode prints as an empty box, when its data cannot be encoded.
    m_barcodeProblem = new QLabel;
    m_barcodeProblem->setObjectName(QStringLiteral("barcodeProblem"));
    m_barcodeProblem->setWordWrap(true);
    m_barcodeProblem->setStyleSheet(QStringLiteral("color: #c00000"));
    m_barcodeProblem->hide();
    form->addRow(m_barcodeProblem);
    layout->addWidget(m_barcode);
    connect(m_symbology, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Symbology"), [v = m_symbology->currentText()](ReportElement& e) {
            if (e.kind == ElementKind::Barcode)
                e.barcode.symbology = v;
        });
    });
    connect(m_barcodeField, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Barcode field"),
             [v = m_barcodeField->currentText()](ReportElement& e) {
                 if (e.kind == ElementKind::Barcode)
                     e.fieldName = v;
             });
    });
    connect(m_moduleWidth, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Module width"),
             [v = micrometres(m_moduleWidth->value())](ReportElement& e) {
                 if (e.kind == ElementKind::Barcode)
                     e.barcode.barWidth = v;
             });
    });
    connect(m_ratio, &QSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Ratio"), [v = m_ratio->value()](ReportElement& e) {
            if (e.kind == ElementKind::Barcode)
                e.barcode.wideToNarrowRatio = v;
        });
    });
    connect(m_digits, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Digits"), [on](ReportElement& e) {
            if (e.kind == ElementKind::Barcode)
                e.barcode.humanReadable = on;
        });
    });

    m_shape = group(QStringLiteral("Line"), form);
    m_pen = millimetres(QStringLiteral("pen"), 10);
    form->addRow(QStringLiteral("Pen (mm)"), m_pen);
    layout->addWidget(m_shape);
    connect(m_pen, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Pen"), [v = micrometres(m_pen->value())](ReportElement& e) {
            if (e.kind == ElementKind::Line || e.kind == ElementKind::Box)
                e.penWidth = v;
        });
    });
    layout->addStretch();

    connect(&m_document, &DesignDocument::selectionChanged, this, &PropertyPanel::refresh);
    connect(&m_document, &DesignDocument::layoutChanged, this, &PropertyPanel::refresh);
    refresh();
}

QDoubleSpinBox* PropertyPanel::millimetres(const QString& name, double maximum)
{
    auto* box = new QDoubleSpinBox;
    box->setObjectName(name);
    box->setRange(0, maximum);
    box->setDecimals(3);
    box->setSingleStep(0.5);
    box->setSuffix(QStringLiteral(" mm"));
    box->setKeyboardTracking(false);
    return box;
}

void PropertyPanel::fillColours(QComboBox* box)
{
    for (const NamedColour& c : Colours)
        box->addItem(QString::fromLatin1(c.name));
}

void PropertyPanel::edit(const QString& text, const std::function<void(ReportElement&)>& change)
{
    m_document.editSelection(text, change);
}

void PropertyPanel::refresh()
{
    const QList<ReportElement> selected = m_document.selectedElements();
    const bool any = !selected.isEmpty();
    m_geometry->setEnabled(any);
    if (!any) {
        m_name->setText(QStringLiteral("Nothing selected"));
        m_text->hide();
        m_barcode->hide();
        m_shape->hide();
        return;
    }
    const ReportElement& e = selected.front();
    m_name->setText(
        selected.size() == 1
            ? e.name
            : QStringLiteral("%1 and %2 more").arg(e.name, QString::number(selected.size() - 1)));
    const QList<QWidget*> all{m_left,    m_top,       m_width,  m_height,       m_field,
                              m_caption, m_family,    m_size,   m_bold,         m_italic,
                              m_colour,  m_alignment, m_opaque, m_barcodeField, m_moduleWidth,
                              m_ratio,   m_digits,    m_pen};
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : all)
        blockers.push_back(std::make_unique<QSignalBlocker>(w));

    m_left->setValue(e.left / 1000.0);
    m_top->setValue(e.top / 1000.0);
    m_width->setValue(e.width / 1000.0);
    m_height->setValue(e.height / 1000.0);

    m_text->setVisible(isText(e));
    m_field->setEnabled(e.kind == ElementKind::FieldText);
    m_caption->setEnabled(e.kind == ElementKind::Caption);
    if (m_field->findText(e.fieldName) < 0 && !e.fieldName.isEmpty()) {
        m_field->addItem(e.fieldName);
        m_barcodeField->addItem(e.fieldName);
    }
    m_field->setCurrentText(e.fieldName);
    m_caption->setText(e.caption);
    m_family->setCurrentFont(QFont(e.font.family));
    m_family->setEditText(e.font.family);
    m_size->setValue(e.font.pointSize);
    m_bold->setChecked(e.font.bold);
    m_italic->setChecked(e.font.italic);
    int colour = -1;
    for (int i = 0; i < static_cast<int>(std::size(Colours)); ++i)
        if (Colours[i].colour == e.colour)
            colour = i;
    m_colour->setCurrentIndex(colour);
    m_alignment->setCurrentIndex(static_cast<int>(e.alignment));
    m_opaque->setChecked(!e.transparent);

    m_barcode->setVisible(e.kind == ElementKind::Barcode);
    m_barcodeField->setCurrentText(e.fieldName);
    m_moduleWidth->setValue(e.barcode.barWidth / 1000.0);
    m_ratio->setValue(e.barcode.wideToNarrowRatio);
    m_digits->setChecked(e.barcode.humanReadable);
    showBarcode(e);

    m_shape->setVisible(e.kind == ElementKind::Line || e.kind == ElementKind::Box);
    m_shape->setTitle(e.kind == ElementKind::Box ? QStringLiteral("Box") : QStringLiteral("Line"));
    m_pen->setValue(e.penWidth / 1000.0);
}

void PropertyPanel::setBarcodeData(BarcodeData data)
{
    m_barcodeData = std::move(data);
    refresh();
}

void PropertyPanel::showBarcode(const ReportElement& e)
{
    const QSignalBlocker blocker(m_symbology);
    if (m_symbology->findText(e.barcode.symbology) < 0)
        m_symbology->addItem(e.barcode.symbology);
    m_symbology->setCurrentText(e.barcode.symbology);

    QString problem;
    if (e.kind == ElementKind::Barcode) {
        // The data the first label shows, or the designer's sample when there are no rows.
        std::optional<QString> data = m_barcodeData ? m_barcodeData(e.fieldName) : std::nullopt;
        const Symbology* symbology = Symbology::find(e.barcode.symbology);
        if (!data && symbology)
            data = symbology->sample;
        const BarcodeEncoding encoding =
            BarcodeEncoder::encode(e.barcode, data.value_or(QString()));
        if (!encoding)
            problem = QStringLiteral("Prints as an empty box: %1 (data \"%2\")")
                          .arg(encoding.problem, data.value_or(QString()));
    }
    m_barcodeProblem->setText(problem);
    m_barcodeProblem->setVisible(!problem.isEmpty());
}

} // namespace shelvix::report
