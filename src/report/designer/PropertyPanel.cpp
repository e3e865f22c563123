#include "report/designer/PropertyPanel.h"

#include "report/barcode/BarcodeEncoder.h"
#include "report/barcode/Symbology.h"
#include "report/designer/DesignDocument.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QFontComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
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
    return e.isText();
}

int colourIndex(const ColorRef& colour)
{
    for (int i = 0; i < static_cast<int>(std::size(Colours)); ++i)
        if (Colours[i].colour == colour)
            return i;
    return -1;
}

// Pictures larger than this are not embedded in a template (they may still be linked).
constexpr qint64 MaxEmbeddedBytes = 4 * 1024 * 1024;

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
    buildTextLayoutRows(form);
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

    buildShapeGroup(layout);
    buildPictureGroup(layout);
    buildCheckBoxGroup(layout);
    layout->addStretch();

    connect(&m_document, &DesignDocument::selectionChanged, this, &PropertyPanel::refresh);
    connect(&m_document, &DesignDocument::layoutChanged, this, &PropertyPanel::refresh);
    refresh();
}

void PropertyPanel::buildTextLayoutRows(QFormLayout* form)
{
    m_memo = new QPlainTextEdit;
    m_memo->setObjectName(QStringLiteral("memoText"));
    m_memo->setTabChangesFocus(true);
    m_memo->setMaximumHeight(90);
    m_applyMemo = new QPushButton(QStringLiteral("Apply text"));
    m_applyMemo->setObjectName(QStringLiteral("applyMemo"));
    m_wordWrap = new QCheckBox(QStringLiteral("Word wrap"));
    m_wordWrap->setObjectName(QStringLiteral("wordWrap"));
    m_shrink = new QCheckBox(QStringLiteral("Shrink to fit"));
    m_shrink->setObjectName(QStringLiteral("shrinkToFit"));
    m_minSize = new QDoubleSpinBox;
    m_minSize->setObjectName(QStringLiteral("minFontSize"));
    m_minSize->setRange(1, 144);
    m_minSize->setDecimals(1);
    m_minSize->setKeyboardTracking(false);
    m_lineSpacing = new QSpinBox;
    m_lineSpacing->setObjectName(QStringLiteral("lineSpacing"));
    m_lineSpacing->setRange(50, 400);
    m_lineSpacing->setSuffix(QStringLiteral(" %"));
    m_lineSpacing->setKeyboardTracking(false);
    form->addRow(QStringLiteral("Text"), m_memo);
    form->addRow(QString(), m_applyMemo);
    auto* fitting = new QHBoxLayout;
    fitting->addWidget(m_wordWrap);
    fitting->addWidget(m_shrink);
    form->addRow(QString(), fitting);
    form->addRow(QStringLiteral("Smallest size (pt)"), m_minSize);
    form->addRow(QStringLiteral("Line spacing"), m_lineSpacing);

    connect(m_applyMemo, &QPushButton::clicked, this, [this] {
        edit(QStringLiteral("Text"), [v = m_memo->toPlainText()](ReportElement& e) {
            if (e.kind == ElementKind::Memo)
                e.caption = v;
        });
    });
    connect(m_wordWrap, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Word wrap"), [on](ReportElement& e) {
            if (isText(e))
                e.wordWrap = on;
        });
    });
    connect(m_shrink, &QCheckBox::clicked, this, [this](bool on) {
        edit(QStringLiteral("Shrink to fit"), [on](ReportElement& e) {
            if (isText(e))
                e.shrinkToFit = on;
        });
    });
    connect(m_minSize, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Smallest size"), [v = m_minSize->value()](ReportElement& e) {
            if (isText(e))
                e.minFontSize = v;
        });
    });
    connect(m_lineSpacing, &QSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Line spacing"), [v = m_lineSpacing->value()](ReportElement& e) {
            if (isText(e))
                e.lineSpacing = v;
        });
    });
}

void PropertyPanel::buildShapeGroup(QVBoxLayout* layout)
{
    QFormLayout* form = nullptr;
    m_shape = group(QStringLiteral("Shape"), form);
    m_shapeKind = new QComboBox;
    m_shapeKind->setObjectName(QStringLiteral("shapeKind"));
    m_shapeKind->addItems({QStringLiteral("Rectangle"), QStringLiteral("Rounded rectangle"),
                           QStringLiteral("Ellipse")});
    m_radius = millimetres(QStringLiteral("cornerRadius"), 100);
    m_pen = millimetres(QStringLiteral("pen"), 10);
    m_penColour = new QComboBox;
    m_penColour->setObjectName(QStringLiteral("penColour"));
    fillColours(m_penColour);
    m_fill = new QComboBox;
    m_fill->setObjectName(QStringLiteral("fill"));
    m_fill->addItem(QStringLiteral("None"));
    fillColours(m_fill);
    form->addRow(QStringLiteral("Shape"), m_shapeKind);
    form->addRow(QStringLiteral("Corner radius"), m_radius);
    form->addRow(QStringLiteral("Pen (mm)"), m_pen);
    form->addRow(QStringLiteral("Pen colour"), m_penColour);
    form->addRow(QStringLiteral("Fill"), m_fill);
    layout->addWidget(m_shape);
    auto lineOrShape = [](const ReportElement& e) {
        return e.kind == ElementKind::Line || e.kind == ElementKind::Shape ||
               e.kind == ElementKind::CheckBox;
    };
    connect(m_pen, &QDoubleSpinBox::editingFinished, this, [this, lineOrShape] {
        edit(QStringLiteral("Pen"),
             [v = micrometres(m_pen->value()), lineOrShape](ReportElement& e) {
                 if (lineOrShape(e))
                     e.penWidth = v;
             });
    });
    connect(m_penColour, &QComboBox::activated, this, [this, lineOrShape](int index) {
        edit(QStringLiteral("Pen colour"),
             [c = Colours[index].colour, lineOrShape](ReportElement& e) {
                 if (lineOrShape(e))
                     e.colour = c;
             });
    });
    connect(m_shapeKind, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Shape"), [index](ReportElement& e) {
            if (e.kind == ElementKind::Shape)
                e.shape = static_cast<ShapeKind>(index);
        });
    });
    connect(m_radius, &QDoubleSpinBox::editingFinished, this, [this] {
        edit(QStringLiteral("Corner radius"),
             [v = micrometres(m_radius->value())](ReportElement& e) {
                 if (e.kind == ElementKind::Shape)
                     e.cornerRadius = v;
             });
    });
    connect(m_fill, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Fill"), [index](ReportElement& e) {
            if (e.kind != ElementKind::Shape)
                return;
            e.transparent = index == 0;
            if (index > 0)
                e.background = Colours[index - 1].colour;
        });
    });
}

void PropertyPanel::buildPictureGroup(QVBoxLayout* layout)
{
    QFormLayout* form = nullptr;
    m_picture = group(QStringLiteral("Picture"), form);
    m_pictureSource = new QComboBox;
    m_pictureSource->setObjectName(QStringLiteral("pictureSource"));
    m_pictureSource->addItems({QStringLiteral("File"), QStringLiteral("Field (Images folder)")});
    m_pictureFile = new QLineEdit;
    m_pictureFile->setObjectName(QStringLiteral("pictureFile"));
    m_browsePicture = new QPushButton(QStringLiteral("Browse..."));
    m_browsePicture->setObjectName(QStringLiteral("browsePicture"));
    auto* fileRow = new QHBoxLayout;
    fileRow->addWidget(m_pictureFile, 1);
    fileRow->addWidget(m_browsePicture);
    m_pictureField = new QComboBox;
    m_pictureField->setObjectName(QStringLiteral("pictureField"));
    m_pictureField->addItems(m_fieldNames);
    m_pictureFit = new QComboBox;
    m_pictureFit->setObjectName(QStringLiteral("pictureFit"));
    m_pictureFit->addItems(
        {QStringLiteral("Stretch"), QStringLiteral("Keep aspect"), QStringLiteral("Centre")});
    m_embed = new QCheckBox(QStringLiteral("Embed in the template"));
    m_embed->setObjectName(QStringLiteral("embedPicture"));
    m_pictureProblem = new QLabel;
    m_pictureProblem->setObjectName(QStringLiteral("pictureProblem"));
    m_pictureProblem->setWordWrap(true);
    m_pictureProblem->setStyleSheet(QStringLiteral("color: #c00000"));
    form->addRow(QStringLiteral("Source"), m_pictureSource);
    form->addRow(QStringLiteral("File"), fileRow);
    form->addRow(QStringLiteral("Field"), m_pictureField);
    form->addRow(QStringLiteral("Fit"), m_pictureFit);
    form->addRow(QString(), m_embed);
    form->addRow(m_pictureProblem);
    layout->addWidget(m_picture);
    connect(m_pictureSource, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Picture source"),
             [index, field = m_pictureField->currentText()](ReportElement& e) {
                 if (e.kind != ElementKind::Picture)
                     return;
                 e.picture.source = static_cast<PictureSource>(index);
                 if (e.picture.source == PictureSource::Field && e.fieldName.isEmpty())
                     e.fieldName = field;
             });
    });
    connect(m_pictureFile, &QLineEdit::editingFinished, this,
            [this] { setPictureFile(m_pictureFile->text().trimmed()); });
    connect(m_browsePicture, &QPushButton::clicked, this, [this] {
        const QString chosen = choosePictureFile ? choosePictureFile() : QString();
        if (!chosen.isEmpty())
            setPictureFile(chosen);
    });
    connect(m_pictureField, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Picture field"),
             [v = m_pictureField->currentText()](ReportElement& e) {
                 if (e.kind == ElementKind::Picture)
                     e.fieldName = v;
             });
    });
    connect(m_pictureFit, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Picture fit"), [index](ReportElement& e) {
            if (e.kind == ElementKind::Picture)
                e.picture.fit = static_cast<PictureFit>(index);
        });
    });
    connect(m_embed, &QCheckBox::clicked, this, [this](bool on) { setEmbedded(on); });
}

void PropertyPanel::setPictureFile(const QString& fileName)
{
    const QList<ReportElement> selected = m_document.selectedElements();
    if (selected.isEmpty() || selected.front().kind != ElementKind::Picture)
        return;
    const bool embed = selected.front().picture.embedded;
    QByteArray data;
    if (embed) {
        QFile file(fileName);
        if (file.size() > MaxEmbeddedBytes || !file.open(QIODevice::ReadOnly)) {
            m_pictureProblem->setText(
                QStringLiteral("The picture file cannot be embedded: %1").arg(fileName));
            return;
        }
        data = file.readAll();
    }
    edit(QStringLiteral("Picture file"), [fileName, embed, data](ReportElement& e) {
        if (e.kind != ElementKind::Picture)
            return;
        e.picture.source = PictureSource::File;
        e.picture.fileName = fileName;
        e.picture.embedded = embed;
        e.picture.data = data;
    });
}

void PropertyPanel::setEmbedded(bool on)
{
    const QList<ReportElement> selected = m_document.selectedElements();
    if (selected.isEmpty() || selected.front().kind != ElementKind::Picture)
        return;
    QByteArray data;
    const QString fileName = selected.front().picture.fileName;
    if (on && !selected.front().picture.embedded) {
        QFile file(fileName);
        if (file.size() > MaxEmbeddedBytes || !file.open(QIODevice::ReadOnly)) {
            refresh();
            m_pictureProblem->setText(
                QStringLiteral("The picture file cannot be embedded: %1").arg(fileName));
            return;
        }
        data = file.readAll();
    } else if (on)
        data = selected.front().picture.data;
    edit(on ? QStringLiteral("Embed picture") : QStringLiteral("Link picture"),
         [on, data](ReportElement& e) {
             if (e.kind != ElementKind::Picture || e.picture.source != PictureSource::File)
                 return;
             e.picture.embedded = on;
             e.picture.data = on ? data : QByteArray();
         });
}

void PropertyPanel::buildCheckBoxGroup(QVBoxLayout* layout)
{
    QFormLayout* form = nullptr;
    m_checkBox = group(QStringLiteral("Check box"), form);
    m_checkField = new QComboBox;
    m_checkField->setObjectName(QStringLiteral("checkField"));
    m_checkField->addItems(m_fieldNames);
    m_checkStyle = new QComboBox;
    m_checkStyle->setObjectName(QStringLiteral("checkStyle"));
    m_checkStyle->addItems({QStringLiteral("Cross"), QStringLiteral("Tick")});
    form->addRow(QStringLiteral("Field"), m_checkField);
    form->addRow(QStringLiteral("Mark"), m_checkStyle);
    layout->addWidget(m_checkBox);
    connect(m_checkField, &QComboBox::activated, this, [this] {
        edit(QStringLiteral("Check box field"),
             [v = m_checkField->currentText()](ReportElement& e) {
                 if (e.kind == ElementKind::CheckBox)
                     e.fieldName = v;
             });
    });
    connect(m_checkStyle, &QComboBox::activated, this, [this](int index) {
        edit(QStringLiteral("Check mark"), [index](ReportElement& e) {
            if (e.kind == ElementKind::CheckBox)
                e.checkStyle = static_cast<CheckStyle>(index);
        });
    });
}

void PropertyPanel::refreshElementKinds(const ReportElement& e)
{
    const bool memo = e.kind == ElementKind::Memo;
    m_memo->setVisible(memo);
    m_applyMemo->setVisible(memo);
    if (memo && m_memo->toPlainText() != e.caption)
        m_memo->setPlainText(e.caption);
    m_caption->setVisible(!memo);
    m_wordWrap->setChecked(e.wordWrap || memo);
    m_wordWrap->setEnabled(!memo);
    m_shrink->setChecked(e.shrinkToFit);
    m_minSize->setValue(e.minFontSize);
    m_minSize->setEnabled(e.shrinkToFit);
    m_lineSpacing->setValue(e.lineSpacing);

    const bool shape = e.kind == ElementKind::Shape;
    m_shape->setVisible(e.kind == ElementKind::Line || shape || e.kind == ElementKind::CheckBox);
    m_shape->setTitle(shape ? QStringLiteral("Shape") : QStringLiteral("Line"));
    m_shapeKind->setVisible(shape);
    m_radius->setVisible(shape);
    m_fill->setVisible(shape);
    m_shapeKind->setCurrentIndex(static_cast<int>(e.shape));
    m_radius->setValue(e.cornerRadius / 1000.0);
    m_radius->setEnabled(e.shape == ShapeKind::RoundedRectangle);
    m_pen->setValue(e.penWidth / 1000.0);
    m_penColour->setCurrentIndex(colourIndex(e.colour));
    const int fill = colourIndex(e.background);
    m_fill->setCurrentIndex(e.transparent || fill < 0 ? 0 : fill + 1);

    const bool picture = e.kind == ElementKind::Picture;
    m_picture->setVisible(picture);
    if (picture) {
        const bool fromField = e.picture.source == PictureSource::Field;
        m_pictureSource->setCurrentIndex(static_cast<int>(e.picture.source));
        m_pictureFile->setText(e.picture.fileName);
        m_pictureFile->setEnabled(!fromField);
        m_browsePicture->setEnabled(!fromField);
        m_embed->setEnabled(!fromField && !e.picture.fileName.isEmpty());
        m_embed->setChecked(e.picture.embedded);
        m_pictureField->setEnabled(fromField);
        if (m_pictureField->findText(e.fieldName) < 0 && !e.fieldName.isEmpty())
            m_pictureField->addItem(e.fieldName);
        m_pictureField->setCurrentText(e.fieldName);
        m_pictureFit->setCurrentIndex(static_cast<int>(e.picture.fit));
        if (!fromField && !e.picture.embedded && !e.picture.fileName.isEmpty() &&
            !QFileInfo(e.picture.fileName).isFile())
            m_pictureProblem->setText(
                QStringLiteral("Picture file not found: %1").arg(e.picture.fileName));
    }

    m_checkBox->setVisible(e.kind == ElementKind::CheckBox);
    if (m_checkField->findText(e.fieldName) < 0 && !e.fieldName.isEmpty())
        m_checkField->addItem(e.fieldName);
    m_checkField->setCurrentText(e.fieldName);
    m_checkStyle->setCurrentIndex(static_cast<int>(e.checkStyle));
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
        m_picture->hide();
        m_checkBox->hide();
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
    const QList<QWidget*> more{m_memo,        m_wordWrap,      m_shrink,      m_minSize,
                               m_lineSpacing, m_shapeKind,     m_radius,      m_penColour,
                               m_fill,        m_pictureSource, m_pictureFile, m_pictureField,
                               m_pictureFit,  m_embed,         m_checkField,  m_checkStyle};
    std::vector<std::unique_ptr<QSignalBlocker>> blockers;
    for (QWidget* w : all + more)
        blockers.push_back(std::make_unique<QSignalBlocker>(w));
    m_pictureProblem->clear();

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

    refreshElementKinds(e);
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
