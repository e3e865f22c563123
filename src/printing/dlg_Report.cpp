/*
 * Builds the general report-listing dialog, wires its buttons to the virtual handlers and switches
 * the template row between browsing and editing. The combo box and the edit box share one place;
 * only one of them is visible, and that visibility is the editing state that isEditing reads. The
 * five tool buttons all route to one handler, which tells them apart by the sender. Preview and
 * Print always close the dialog through done, so FormClose runs on every closing path.
 */
#include "printing/dlg_Report.h"

#include "platform/ui/MessageService.h"
#include "platform/ui/RadioGroup.h"
#include "printing/DialogGlyphs.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QToolTip>

namespace shelvix {

namespace {

// Every tool button sits on the template row (top 60), to the right of the combo box at the given
// left edge. NoFocus keeps the buttons out of the keyboard tab chain.
QToolButton* glyphButton(QWidget* parent, const char* name, const QIcon& icon, const QString& tip,
                         int left)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setIcon(icon);
    button->setToolTip(tip);
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    button->setGeometry(left, 60, 23, 21);
    return button;
}

} // namespace

TdlgReport::TdlgReport(platform::UiServices& ui, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      m_ui(ui), m_guard(ui)
{
    setObjectName(QStringLiteral("dlgReport"));
    setWindowTitle(QStringLiteral("Listing"));
    setFixedSize(422, 114);
    if (parent)
        setFont(parent->font());
    // Centres the fixed-size dialog on the primary screen's available area; with no primary screen
    // the dialog keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    createControls();
    bindHandlers();
}

void TdlgReport::createControls()
{
    rgDocument = new platform::RadioGroup(QStringLiteral("Document"), this);
    rgDocument->setObjectName(QStringLiteral("rgDocument"));
    rgDocument->setGeometry(8, 8, 313, 49);
    rgDocument->addItem(QStringLiteral("Document"));
    rgDocument->setItemIndex(0);

    CBoxReport = new QComboBox(this);
    CBoxReport->setObjectName(QStringLiteral("CBoxReport"));
    CBoxReport->setGeometry(8, 60, 193, 21);
    // The template list takes the tooltip background colour for both its field and its button.
    QPalette infoColours = CBoxReport->palette();
    infoColours.setColor(QPalette::Base, QToolTip::palette().color(QPalette::ToolTipBase));
    infoColours.setColor(QPalette::Button, QToolTip::palette().color(QPalette::ToolTipBase));
    CBoxReport->setPalette(infoColours);

    // Same geometry as the combo box, so that setEditing can swap the two in place.
    edtReport = new QLineEdit(this);
    edtReport->setObjectName(QStringLiteral("edtReport"));
    edtReport->setGeometry(8, 60, 192, 21);
    edtReport->hide();

    SBtnSave = glyphButton(this, "SBtnSave", DialogGlyphs::save(), QStringLiteral("Save"), 200);
    SBtnCancel =
        glyphButton(this, "SBtnCancel", DialogGlyphs::cancel(), QStringLiteral("Cancel"), 224);
    SBtnDefault = glyphButton(this, "SBtnDefault", DialogGlyphs::makeDefault(),
                              QStringLiteral("Default"), 248);
    SBtnRename =
        glyphButton(this, "SBtnRename", DialogGlyphs::rename(), QStringLiteral("Rename"), 272);
    SBtnNew = glyphButton(this, "SBtnNew", DialogGlyphs::newTemplate(), QStringLiteral("New"), 296);

    cbDesign = new QCheckBox(QStringLiteral("Report Designer"), this);
    cbDesign->setObjectName(QStringLiteral("cbDesign"));
    cbDesign->setGeometry(8, 88, 121, 17); // wide enough for its caption in either window font

    BitBtn1 = new QPushButton(DialogGlyphs::preview(), QStringLiteral("Preview"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setGeometry(336, 16, 75, 25);
    BitBtn1->setDefault(true);
    BitBtn3 = new QPushButton(DialogGlyphs::print(), QStringLiteral("Print"), this);
    BitBtn3->setObjectName(QStringLiteral("BitBtn3"));
    BitBtn3->setGeometry(336, 48, 75, 25);
    BitBtn3->setAutoDefault(false);
    BitBtn2 = new QPushButton(QStringLiteral("Cancel"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    BitBtn2->setGeometry(336, 80, 75, 25);
    BitBtn2->setAutoDefault(false);

    // The tab chain runs through these seven widgets in this order; the tool buttons never take
    // focus.
    QWidget* order[] = {rgDocument, CBoxReport, edtReport, BitBtn1, BitBtn3, BitBtn2, cbDesign};
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(order[i], order[i + 1]);

    // Starts in the browsing state, which also gives the combo box the focus.
    setEditing(false);
}

void TdlgReport::bindHandlers()
{
    // All five tool buttons share SBtnNewClick, passing themselves as sender; the guard wraps each
    // call.
    for (QToolButton* button : {SBtnSave, SBtnCancel, SBtnDefault, SBtnRename, SBtnNew})
        connect(button, &QToolButton::clicked, this,
                m_guard.wrap([this, button] { SBtnNewClick(button); }));
    // Preview and Print are not guarded here; closeWithOk runs their handler inside the guard and
    // closes afterwards.
    connect(BitBtn1, &QPushButton::clicked, this, [this] { closeWithOk(BitBtn1); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { closeWithOk(BitBtn3); });
    connect(BitBtn2, &QPushButton::clicked, this, m_guard.wrap([this] { BitBtn2Click(); }));
}

void TdlgReport::closeWithOk(QAbstractButton* sender)
{
    // Set before the handler runs, so the handler already sees result() as Accepted.
    setResult(QDialog::Accepted);
    m_guard.run([&] { BitBtn1Click(sender); });
    done(QDialog::Accepted);
}

bool TdlgReport::isEditing() const
{
    // There is no separate flag: editing means the edit box is shown.
    return !edtReport->isHidden();
}

void TdlgReport::setEditing(bool editing)
{
    CBoxReport->setVisible(!editing);
    edtReport->setVisible(editing);
    SBtnSave->setEnabled(editing);
    SBtnCancel->setEnabled(editing);
    SBtnNew->setEnabled(!editing);
    SBtnRename->setEnabled(!editing);
    SBtnDefault->setEnabled(!editing);
    if (editing)
        edtReport->setFocus();
    else
        CBoxReport->setFocus();
}

void TdlgReport::FormCreate() {}

void TdlgReport::FormClose(CloseAction& action)
{
    action = CloseAction::Free;
}

void TdlgReport::SBtnNewClick(QAbstractButton* Sender)
{
    // Position 0 of the list is the default template, so Rename refuses it with a message and
    // stays in browsing. Save returns to browsing but keeps the marker and the edit box's text for
    // the derived handler that runs after this one; only Cancel clears them.
    if (Sender == SBtnNew) {
        edtReport->clear();
        m_editMarker = QStringLiteral("N");
        setEditing(true);
    } else if (Sender == SBtnRename) {
        if (CBoxReport->currentIndex() == 0) {
            m_ui.messages.show({platform::MessageService::Icon::Information, m_ui.applicationTitle,
                                QStringLiteral("Default Report Not Allow To Rename !"),
                                platform::MessageService::Buttons::Ok});
            return;
        }
        edtReport->setText(CBoxReport->currentText());
        m_editMarker = QStringLiteral("R");
        setEditing(true);
    } else if (Sender == SBtnSave) {
        setEditing(false);
    } else if (Sender == SBtnCancel) {
        edtReport->clear();
        m_editMarker.clear();
        setEditing(false);
    }
    // Default: nothing here; the derived dialog asks and stores.
}

void TdlgReport::BitBtn1Click(QAbstractButton*) {}

void TdlgReport::BitBtn2Click()
{
    reject();
}

// Preview, Print and Cancel (through reject) all end here, so FormClose runs inside the guard
// before the dialog closes, with the action starting as Free.
void TdlgReport::done(int result)
{
    CloseAction action = CloseAction::Free;
    m_guard.run([&] { FormClose(action); });
    QDialog::done(result);
}

} // namespace shelvix
