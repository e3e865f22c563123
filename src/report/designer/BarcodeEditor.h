#pragma once

#include "report/designer/PropertyGroup.h"

#include <QStringList>
#include <optional>

class QCheckBox;
class QLabel;

namespace shelvix::report {

// A barcode's field, symbology, module width, ratio and digits, and why it prints as an empty
// box when its data cannot be encoded.
class BarcodeEditor : public PropertyGroup
{
public:
    // The value of a field on the first label the designer previews, or nothing without rows.
    using BarcodeData = std::function<std::optional<QString>(const QString& field)>;

    BarcodeEditor(DesignDocument& document, const QStringList& fieldNames);

    bool appliesTo(const ElementKindInfo& kind) const override { return kind.isBarcode; }
    void setBarcodeData(BarcodeData data) { m_barcodeData = std::move(data); }

protected:
    void load(const ReportElement& e) override;

private:
    void showProblem(const ReportElement& e);

    QComboBox* m_field;
    QComboBox* m_symbology;
    QDoubleSpinBox* m_moduleWidth;
    QSpinBox* m_ratio;
    QCheckBox* m_digits;
    QLabel* m_problem;
    BarcodeData m_barcodeData;
};

} // namespace shelvix::report
