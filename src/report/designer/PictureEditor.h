#pragma once

#include "report/designer/PropertyGroup.h"

#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace shelvix::report {

// A picture's source (a file, or a field naming a file of the Images folder), the fit, and
// whether the file is embedded in the template.
class PictureEditor : public PropertyGroup
{
public:
    // Asks for a picture file (empty: none chosen).
    using ChooseFile = std::function<QString()>;

    PictureEditor(DesignDocument& document, const QStringList& fieldNames, ChooseFile chooseFile);

    bool appliesTo(const ElementKindInfo& kind) const override { return kind.hasPicture; }

protected:
    void load(const ReportElement& e) override;

private:
    void setPictureFile(const QString& fileName);
    void setEmbedded(bool on);

    ChooseFile m_chooseFile;
    QComboBox* m_source;
    QLineEdit* m_file;
    QPushButton* m_browse;
    QComboBox* m_field;
    QComboBox* m_fit;
    QCheckBox* m_embed;
    QLabel* m_problem;
};

} // namespace shelvix::report
