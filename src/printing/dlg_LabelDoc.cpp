/*
 * The re-print shelf label dialog, built on TdlgReport. It lists the document's report templates,
 * lets the operator add one, rename one and mark one as the default, and then previews, prints or
 * designs the chosen template. CBoxReport mirrors the Report.ini section named after the document:
 * entry 0 is the built-in default, and entries 1 to REPORT_COUNT take their names from the keys
 * "1" to "n". The template files are named by the same positions. Report data comes through
 * ppDBPipeline from the label data set, when the context has one.
 */
#include "printing/dlg_LabelDoc.h"

#include "labels/report/LabelReportSource.h"
#include "labels/table/LabelDataSource.h"
#include "platform/errors/AppError.h"
#include "platform/errors/StrictInteger.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/ModalRunner.h"
#include "platform/ui/RadioGroup.h"
#include "printing/ReportIni.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/designer/ReportDesigner.h"
#include "report/preview/PreviewDialog.h"
#include "report/preview/Report.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

namespace shelvix {

// Reset to null when the dialog closes, and when a dialog that is still registered here is
// destroyed.
TdlgLabelDoc* dlgLabelDoc = nullptr;

namespace {

// Keys inside the document's section: the number of added templates, and the list position of the
// default template.
const QString ReportCount = QStringLiteral("REPORT_COUNT");
const QString DefaultReport = QStringLiteral("DEFAULT_REPORT");

} // namespace

TdlgLabelDoc::TdlgLabelDoc(platform::UiServices& ui, LabelDocContext context, QWidget* parent)
    : TdlgReport(ui, parent), ppDBPipeline(std::make_unique<report::DBPipeline>()),
      ppReport(std::make_unique<report::Report>(ui)), m_context(std::move(context))
{
    setObjectName(QStringLiteral("dlgLabelDoc"));
    // The pipeline gets the built-in layout's declared fields here, while its data source is
    // attached later, in FormCreate.
    ppDBPipeline->setDeclaredFields(report::BuiltInLabelLayout::declaredFields());
    ppReport->setLayout(report::BuiltInLabelLayout::create());
    ppReport->setDataPipeline(ppDBPipeline.get());
    ppReport->exportOptions() = ExtraOptions1;
    ppReport->onPreviewFormCreate = [this](report::PreviewDialog& preview) {
        ppReportPreviewFormCreate(preview);
    };
    m_guard.run([this] { FormCreate(); });
}

TdlgLabelDoc::~TdlgLabelDoc()
{
    if (dlgLabelDoc == this)
        dlgLabelDoc = nullptr;
}

void TdlgLabelDoc::FormCreate()
{
    TdlgReport::FormCreate();
    rgDocument->clearItems();
    const int format = m_context.labelFormatNumber;
    // The format number is padded to two digits, e.g. format 7 gives "Re-Print Shelf Label 07".
    // That text names the Report.ini section and the template files, such as "Re-Print Shelf Label
    // 07 3.rtm".
    DocumentName = QStringLiteral("Re-Print Shelf Label %1").arg(format, 2, 10, QLatin1Char('0'));
    const QString folder = m_context.appPath + QStringLiteral("Reports/Misc/");
    DefaultReportFile = folder + DocumentName + QStringLiteral(".rtm");
    ReportFilePrefix = folder + DocumentName + QLatin1Char(' ');
    rgDocument->addItem(DocumentName);
    rgDocument->setItemIndex(0);
    // Mode D selects the template recorded as the default.
    LoadReportList(QStringLiteral("D"));
    if (m_context.dsLabel) {
        // The rows object stays owned by m_labelRows, and the pipeline is given only its address.
        m_labelRows = std::make_unique<labels::LabelReportSource>(m_context.dsLabel->dataSet());
        ppDBPipeline->setDataSource(m_labelRows.get());
    }
}

void TdlgLabelDoc::FormClose(CloseAction& action)
{
    TdlgReport::FormClose(action);
    dlgLabelDoc = nullptr;
}

void TdlgLabelDoc::ReportIniAccess(const QString& Folder, const QString& Section,
                                   const QString& Key, const QString& Value, const QString& Mode,
                                   QString& Result)
{
    reportIniAccess(Folder, Section, Key, Value, Mode, Result);
}

// Rebuilds the list from Report.ini and then selects an entry by Mode: "L" the last entry, "D" the
// stored default, and any other text the position it spells as an integer. A position outside the
// list leaves nothing selected.
void TdlgLabelDoc::LoadReportList(const QString& Mode)
{
    CBoxReport->clear();
    CBoxReport->addItem(QStringLiteral("Default Format"));
    // The list chooses its first entry by itself; until the selection rule below has run, none
    // is chosen, so an error on the way leaves the list without a selection.
    CBoxReport->setCurrentIndex(-1);

    QString text;
    ReportIniAccess(m_context.appPath, DocumentName, ReportCount, QString(), QStringLiteral("RC"),
                    text);
    // A count above MaxNumberedTemplates raises an error before any numbered entry is added, so
    // the list then holds only Default Format, with nothing selected.
    const int count = platform::toIntegerStrict(text);
    if (count > MaxNumberedTemplates)
        throw platform::AppError(
            QStringLiteral("Too many report templates for %1: %2 (at most %3)")
                .arg(DocumentName, text, QString::number(MaxNumberedTemplates)));
    // One read of the section serves every name; the file does not change in between.
    const auto names =
        platform::IniFile(reportIniFile(m_context.appPath)).readSection(DocumentName);
    // Entry k comes from key k, so list positions match the numbers in the keys and in the
    // template file names.
    for (int k = 1; k <= count; ++k)
        CBoxReport->addItem(names.value(QString::number(k)));

    int position;
    if (Mode == QLatin1String("L")) {
        position = CBoxReport->count() - 1;
    } else if (Mode == QLatin1String("D")) {
        ReportIniAccess(m_context.appPath, DocumentName, DefaultReport, QString(),
                        QStringLiteral("RC"), text);
        position = platform::toIntegerStrict(text);
    } else {
        // Here Mode carries a position as text, as SBtnNewClick passes it after a rename.
        position = platform::toIntegerStrict(Mode);
    }
    CBoxReport->setCurrentIndex(position >= 0 && position < CBoxReport->count() ? position : -1);
}

// Returns false only when the default template file is absent, after telling the operator. An
// existing target is kept as it is and still counts as success.
bool TdlgLabelDoc::CopyDefaultReport(const QString& Source, const QString& Target)
{
    if (!QFileInfo::exists(Source)) {
        m_ui.messages.show({platform::MessageService::Icon::Error, m_ui.applicationTitle,
                            QStringLiteral("Default Report Not Exists !\r\n"
                                           "No additional report to be create.\r\n") +
                                Source,
                            platform::MessageService::Buttons::Ok});
        return false;
    }
    if (QFileInfo::exists(Target)) {
        m_ui.messages.show({platform::MessageService::Icon::Information, m_ui.applicationTitle,
                            QStringLiteral("Report Exists ! \r\n"
                                           "The existing report will be use.\r\n") +
                                Target,
                            platform::MessageService::Buttons::Ok});
        return true;
    }
    // A copy that fails must not register a template whose file is missing.
    if (!QFile::copy(Source, Target))
        throw platform::WriteError::unableToWrite(Target);
    return true;
}

void TdlgLabelDoc::SBtnNewClick(QAbstractButton* Sender)
{
    TdlgReport::SBtnNewClick(Sender);
    QString unused;
    // Marker "N" saves a new template under the next number, which is the current entry count:
    // with Default Format and two templates in the list, the new one is 3.
    if (Sender == SBtnSave && editMarker() == QLatin1String("N")) {
        const QString number = QString::number(CBoxReport->count());
        const QString target = ReportFilePrefix + number + QStringLiteral(".rtm");
        if (!CopyDefaultReport(DefaultReportFile, target))
            return;
        // The count is written first and then the name; the reload with mode L shows the new entry
        // last and selects it.
        ReportIniAccess(m_context.appPath, DocumentName, ReportCount, number, QStringLiteral("W"),
                        unused);
        ReportIniAccess(m_context.appPath, DocumentName, number, edtReport->text(),
                        QStringLiteral("W"), unused);
        LoadReportList(QStringLiteral("L"));
    } else if (Sender == SBtnSave && editMarker() == QLatin1String("R")) {
        // A rename writes the new text under the selected position's key, then reloads with that
        // position, so the same entry stays selected.
        const QString position = QString::number(CBoxReport->currentIndex());
        ReportIniAccess(m_context.appPath, DocumentName, position, edtReport->text(),
                        QStringLiteral("W"), unused);
        LoadReportList(position);
    } else if (Sender == SBtnDefault) {
        const auto answer = m_ui.messages.show(
            {platform::MessageService::Icon::Confirmation, m_ui.applicationTitle,
             CBoxReport->currentText() + QStringLiteral(" Set As Default Report ?"),
             platform::MessageService::Buttons::YesNo});
        // The default is stored as a list position, which LoadReportList reads back in mode D.
        if (answer == platform::MessageService::Answer::Yes)
            ReportIniAccess(m_context.appPath, DocumentName, DefaultReport,
                            QString::number(CBoxReport->currentIndex()), QStringLiteral("W"),
                            unused);
    }
}

QString TdlgLabelDoc::templateFileFor(int position) const
{
    if (position == 0)
        return DefaultReportFile;
    return ReportFilePrefix + QString::number(position) + QStringLiteral(".rtm");
}

void TdlgLabelDoc::BitBtn1Click(QAbstractButton* Sender)
{
    TdlgReport::BitBtn1Click(Sender);
    // The template is loaded whichever document is chosen, but only the first document goes on to
    // print or to the designer.
    ppReport->setTemplateFileName(templateFileFor(CBoxReport->currentIndex()));
    ppReport->loadFromFile();
    ppReport->setCachePages(true);
    if (rgDocument->itemIndex() != 0)
        return;
    if (!cbDesign->isChecked()) {
        // BitBtn1 previews on screen, and any other sender prints to the printer.
        ppReport->setDeviceType(Sender == BitBtn1 ? report::Report::ScreenDevice
                                                  : report::Report::PrinterDevice);
        ppReport->setAllowPrintToFile(true);
        ppReport->print();
        return;
    }
    // The designer, the same for Preview and Print; it saves back to the template file.
    report::ReportDesigner ppDesigner(*ppReport, m_ui.messages, this);
    m_ui.modals.exec(ppDesigner);
}

void TdlgLabelDoc::ppReportPreviewFormCreate(report::PreviewDialog& preview)
{
    // Every preview window of this report opens maximized.
    preview.setWindowState(Qt::WindowMaximized);
}

} // namespace shelvix
