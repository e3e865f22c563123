#pragma once

#include "printing/dlg_Report.h"

#include <memory>

namespace shelvix::labels {
class LabelDataSource;
class LabelReportSource;
} // namespace shelvix::labels
namespace shelvix::report {
class DBPipeline;
class PreviewDialog;
class Report;
} // namespace shelvix::report

namespace shelvix {

// What the label print dialog takes from the main window when it is created.
struct LabelDocContext
{
    QString appPath;       // the program folder, ending in '/'
    int labelFormatNumber; // the main window's label format number (0 for none)
    labels::LabelDataSource* dsLabel = nullptr; // the label list the report prints, as filtered
};

// The label print dialog: names the label document after the label format, lists its report
// templates from the registry (Report.ini and Reports/Misc under the program folder), lets the
// operator add, rename and preselect templates, and previews, prints or designs the labels with
// the chosen template.
class TdlgLabelDoc : public TdlgReport
{
    Q_OBJECT
public:
    // The most numbered templates a document lists. A larger REPORT_COUNT is refused with an
    // error instead of filling the list for minutes.
    static constexpr int MaxNumberedTemplates = 9999;

    TdlgLabelDoc(platform::UiServices& ui, LabelDocContext context, QWidget* parent = nullptr);
    ~TdlgLabelDoc() override;

    void FormCreate() override;
    void FormClose(CloseAction& action) override;
    void SBtnNewClick(QAbstractButton* Sender) override;
    void BitBtn1Click(QAbstractButton* Sender) override;

    void ppReportPreviewFormCreate(report::PreviewDialog& preview);

    // The template file that Preview and Print use for a position of the template list.
    QString templateFileFor(int position) const;

    // The report and its data pipeline; the report starts with the built-in label layout.
    std::unique_ptr<report::DBPipeline> ppDBPipeline;
    std::unique_ptr<report::Report> ppReport;

    // The label document and its template files, set at creation.
    QString DocumentName;
    QString DefaultReportFile;
    QString ReportFilePrefix;

private:
    void ReportIniAccess(const QString& Folder, const QString& Section, const QString& Key,
                         const QString& Value, const QString& Mode, QString& Result);
    void LoadReportList(const QString& Mode);
    bool CopyDefaultReport(const QString& Source, const QString& Target);

    LabelDocContext m_context;
    std::unique_ptr<labels::LabelReportSource> m_labelRows;
};

// The open label print dialog, or none.
extern TdlgLabelDoc* dlgLabelDoc;

} // namespace shelvix
