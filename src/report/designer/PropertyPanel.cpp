/*
 * Builds the property panel: a name label above the seven property groups in a fixed order, all
 * shown again from the document's first selected element whenever the selection or the layout
 * changes. With nothing selected only the geometry group stays, disabled. Otherwise each group
 * decides for itself through showElement whether it is shown.
 */
#include "report/designer/PropertyPanel.h"

#include "report/designer/BarcodeEditor.h"
#include "report/designer/CheckBoxEditor.h"
#include "report/designer/DesignDocument.h"
#include "report/designer/GeometryEditor.h"
#include "report/designer/PenFillEditor.h"
#include "report/designer/PictureEditor.h"
#include "report/designer/TextFontEditor.h"
#include "report/designer/TextLayoutEditor.h"

#include <QLabel>
#include <QVBoxLayout>

namespace shelvix::report {

PropertyPanel::PropertyPanel(DesignDocument& document, const QStringList& fieldNames,
                             QWidget* parent)
    : QWidget(parent), m_document(document)
{
    setObjectName(QStringLiteral("propertyPanel"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("elementName"));
    layout->addWidget(m_name);

    m_geometry = new GeometryEditor(document);
    m_barcode = new BarcodeEditor(document, fieldNames);
    m_groups = {
        m_geometry,
        new TextFontEditor(document, fieldNames),
        new TextLayoutEditor(document),
        m_barcode,
        new PenFillEditor(document),
        new PictureEditor(document, fieldNames,
                          [this] { return choosePictureFile ? choosePictureFile() : QString(); }),
        new CheckBoxEditor(document, fieldNames)};
    for (PropertyGroup* group : m_groups)
        layout->addWidget(group);
    layout->addStretch();

    connect(&m_document, &DesignDocument::selectionChanged, this, &PropertyPanel::refresh);
    connect(&m_document, &DesignDocument::layoutChanged, this, &PropertyPanel::refresh);
    // The first refresh fills the panel from the selection the document already has.
    refresh();
}

void PropertyPanel::refresh()
{
    const QList<ReportElement> selected = m_document.selectedElements();
    // The geometry group is disabled rather than hidden when nothing is selected; every other
    // group is hidden.
    m_geometry->setEnabled(!selected.isEmpty());
    if (selected.isEmpty()) {
        m_name->setText(QStringLiteral("Nothing selected"));
        for (PropertyGroup* group : m_groups)
            if (group != m_geometry)
                group->hide();
        return;
    }
    const ReportElement& e = selected.front();
    m_name->setText(
        selected.size() == 1
            ? e.name
            : QStringLiteral("%1 and %2 more").arg(e.name, QString::number(selected.size() - 1)));
    for (PropertyGroup* group : m_groups)
        group->showElement(e);
}

void PropertyPanel::setBarcodeData(BarcodeData data)
{
    m_barcode->setBarcodeData(std::move(data));
    // Refreshed at once, so the barcode group is shown again using the new data source.
    refresh();
}

} // namespace shelvix::report
