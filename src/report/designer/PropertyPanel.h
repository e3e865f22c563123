#pragma once

#include "report/model/ReportElement.h"

#include <QList>
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QLabel;

namespace shelvix::report {

class BarcodeEditor;
class DesignDocument;
class GeometryEditor;
class PropertyGroup;

// The properties of the selection, one group of boxes for each capability an element kind has
// (ElementKinds): position and size; a text's field or caption and font; its word wrap, shrink
// to fit and line spacing; a barcode's settings; the pen and fill of lines and shapes; a
// picture's file or field; a check box's field and mark.
// The panel shows the first selected element; a change applies to every selected element it
// fits, as one undo step.
class PropertyPanel : public QWidget
{
    Q_OBJECT

public:
    PropertyPanel(DesignDocument& document, const QStringList& fieldNames,
                  QWidget* parent = nullptr);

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
    DesignDocument& m_document;
    QLabel* m_name = nullptr;
    GeometryEditor* m_geometry = nullptr;
    BarcodeEditor* m_barcode = nullptr;
    QList<PropertyGroup*> m_groups; // every group, the geometry's first
};

} // namespace shelvix::report
