#pragma once

#include "platform/ui/EventGuard.h"
#include "platform/ui/UiServices.h"
#include "report/devices/ExportOptions.h"

#include <QDialog>

namespace shelvix::platform {
class RadioGroup;
} // namespace shelvix::platform

class QAbstractButton;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace shelvix {

// A general report-listing dialog: a document chooser, the list of report templates with the
// buttons that add, rename and preselect one, and Preview, Print and Cancel. By itself it prints
// nothing; a derived dialog gives Preview and Print their work and saves the list's changes.
//
// The template list has two states. Browsing: the list is shown; New, Rename and Default are
// enabled, Save and Cancel disabled. Editing: an edit box takes the list's place for a name;
// Save and Cancel are enabled, the others disabled. The edit marker says what the edit is for:
// "N" for a new template, "R" for a rename, empty after Cancel.
class TdlgReport : public QDialog
{
    Q_OBJECT
public:
    enum class CloseAction
    {
        None,
        Hide,
        Free,
        Minimize
    };

    explicit TdlgReport(platform::UiServices& ui, QWidget* parent = nullptr);

    bool isEditing() const;
    const QString& editMarker() const { return m_editMarker; }

    // Handlers; a derived dialog's handler runs the base handler first.
    virtual void FormCreate();
    virtual void FormClose(CloseAction& action);
    virtual void SBtnNewClick(QAbstractButton* Sender);
    virtual void BitBtn1Click(QAbstractButton* Sender);
    virtual void BitBtn2Click();

    void done(int result) override;

    platform::RadioGroup* rgDocument;
    QComboBox* CBoxReport;
    QLineEdit* edtReport;
    QToolButton* SBtnSave;
    QToolButton* SBtnCancel;
    QToolButton* SBtnDefault;
    QToolButton* SBtnRename;
    QToolButton* SBtnNew;
    QCheckBox* cbDesign;
    QPushButton* BitBtn1;
    QPushButton* BitBtn3;
    QPushButton* BitBtn2;
    // The export settings the report's file devices use when printing to a file.
    report::ExportOptions ExtraOptions1;

protected:
    platform::UiServices& m_ui;
    platform::EventGuard m_guard;

private:
    void createControls();
    void bindHandlers();
    void setEditing(bool editing);
    // Preview and Print close the dialog with result OK once their handler returns, also when
    // the handler ended in an error.
    void closeWithOk(QAbstractButton* sender);

    QString m_editMarker;
};

} // namespace shelvix
