#pragma once

#include "report/model/ReportElement.h"

#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QFontComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QFormLayout;
class QVBoxLayout;

namespace shelvix::report {

class DesignDocument;

// The properties of the selection: position and size in millimetres; for text, the field (from
// the pipeline's field list) or the caption, font, colour, alignment and background; for
// barcodes, the field, symbology, module width, ratio and digits; word wrap, shrink to fit and
// line spacing of texts, a memo's paragraphs; for lines and shapes, the pen, the shape, its
// corners and fill; for pictures, the file or field, the fit and whether the file is embedded;
// for check boxes, the field and the mark.
// The panel shows the first selected element; a change applies to every selected element it
// fits, as one undo step.
class PropertyPanel : public QWidget
{
    Q_OBJECT

public:
    PropertyPanel(DesignDocument& document, QStringList fieldNames, QWidget* parent = nullptr);

    // Shows the selection's first element (after a change or a new selection).
    void refresh();

    // Asks for a picture file to show (a file dialog in the designer, scripted in tests); an
    // empty result leaves the picture as it is.
    std::function<QString()> choosePictureFile;

    // The value of a field on the first label the designer previews, or nothing without rows.
    // A barcode whose data cannot be encoded shows why under its settings (barcodeProblem).
    using BarcodeData = std::function<std::optional<QString>(const QString& field)>;
    void setBarcodeData(BarcodeData data);

private:
    void buildTextLayoutRows(QFormLayout* form);
    void buildShapeGroup(QVBoxLayout* layout);
    void buildPictureGroup(QVBoxLayout* layout);
    void buildCheckBoxGroup(QVBoxLayout* layout);
    void setPictureFile(const QString& fileName);
    void setEmbedded(bool on);
    void refreshElementKinds(const ReportElement& e);
    QDoubleSpinBox* millimetres(const QString& name, double maximum);
    void edit(const QString& text, const std::function<void(ReportElement&)>& change);
    void fillColours(QComboBox* box);
    void showBarcode(const ReportElement& e);

    DesignDocument& m_document;
    QStringList m_fieldNames;
    QLabel* m_name = nullptr;
    QGroupBox* m_geometry = nullptr;
    QDoubleSpinBox* m_left = nullptr;
    QDoubleSpinBox* m_top = nullptr;
    QDoubleSpinBox* m_width = nullptr;
    QDoubleSpinBox* m_height = nullptr;

    QGroupBox* m_text = nullptr;
    QComboBox* m_field = nullptr;
    QLineEdit* m_caption = nullptr;
    QFontComboBox* m_family = nullptr;
    QDoubleSpinBox* m_size = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QComboBox* m_colour = nullptr;
    QComboBox* m_alignment = nullptr;
    QCheckBox* m_opaque = nullptr;
    QCheckBox* m_wordWrap = nullptr;
    QCheckBox* m_shrink = nullptr;
    QDoubleSpinBox* m_minSize = nullptr;
    QSpinBox* m_lineSpacing = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    QPushButton* m_applyMemo = nullptr;

    QGroupBox* m_barcode = nullptr;
    QComboBox* m_barcodeField = nullptr;
    QComboBox* m_symbology = nullptr;
    QDoubleSpinBox* m_moduleWidth = nullptr;
    QSpinBox* m_ratio = nullptr;
    QCheckBox* m_digits = nullptr;
    QLabel* m_barcodeProblem = nullptr;
    BarcodeData m_barcodeData;

    QGroupBox* m_shape = nullptr;
    QDoubleSpinBox* m_pen = nullptr;
    QComboBox* m_shapeKind = nullptr;
    QDoubleSpinBox* m_radius = nullptr;
    QComboBox* m_penColour = nullptr;
    QComboBox* m_fill = nullptr;

    QGroupBox* m_picture = nullptr;
    QComboBox* m_pictureSource = nullptr;
    QLineEdit* m_pictureFile = nullptr;
    QPushButton* m_browsePicture = nullptr;
    QComboBox* m_pictureField = nullptr;
    QComboBox* m_pictureFit = nullptr;
    QCheckBox* m_embed = nullptr;
    QLabel* m_pictureProblem = nullptr;

    QGroupBox* m_checkBox = nullptr;
    QComboBox* m_checkField = nullptr;
    QComboBox* m_checkStyle = nullptr;
};

} // namespace shelvix::report
