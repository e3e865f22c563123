/*
 * The main window. The constructor lays out the controls at fixed coordinates, chains the tab
 * order, binds the handlers, opens the POS data, and then runs FormCreate. FormCreate reads three
 * INI files: Register.ini for the store, Handix.ini for the table path and the last choices, and
 * Shelvix.ini for the format names. It then opens the label table filtered by store and format.
 * Enter in the scan box appends a row; validating its SCANCODE fills it through ItemLookup with
 * the current choices. Handlers reached from widgets run through m_guard. The INI objects live
 * until the window closes.
 */
#include "shell/frm_MainMenu.h"

#include "labels/pos/ItemLookup.h"
#include "labels/pos/PosMasterData.h"
#include "labels/shelf/ShelfFileImport.h"
#include "labels/table/LabelClearAll.h"
#include "labels/table/LabelDataSource.h"
#include "labels/table/LabelFilter.h"
#include "labels/table/LabelPriceSplit.h"
#include "labels/table/LabelTable.h"
#include "labels/widgets/DBNavigator.h"
#include "labels/widgets/LabelGrid.h"
#include "labels/widgets/PriceLevelLookupBox.h"
#include "platform/ui/DropDownBox.h"
#include "platform/ui/MessageService.h"
#include "platform/ui/ModalRunner.h"
#include "printing/dlg_LabelDoc.h"
#include "shell/ShellIcons.h"
#include "shell/WindowFont.h"

#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTableView>

namespace shelvix {

namespace {

// Section names shared by every read and write of Handix.ini and Shelvix.ini.
const QString General = QStringLiteral("GENERAL");
const QString LabelFormat = QStringLiteral("LABEL_FORMAT");

// Zero-padded to two digits: 3 gives "03", the form of the keys in Shelvix.ini.
QString twoDigits(int number)
{
    return QStringLiteral("%1").arg(number, 2, 10, QLatin1Char('0'));
}

// Sets only the name and position; the widget keeps its own size, which the labels get later from
// adjustSize.
template <class Widget> Widget* place(Widget* widget, const char* name, int left, int top)
{
    widget->setObjectName(QLatin1String(name));
    widget->move(left, top);
    return widget;
}

template <class Widget>
Widget* place(Widget* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    // This overload also fixes the size.
    widget->setGeometry(left, top, width, height);
    return widget;
}

// An error message box with one OK button.
void showErrorMessage(platform::UiServices& ui, const QString& text)
{
    platform::MessageService::Message message;
    message.icon = platform::MessageService::Icon::Error;
    message.title = QStringLiteral("Error");
    message.text = text;
    ui.messages.show(message);
}

} // namespace

TfrmMainMenu::TfrmMainMenu(platform::UiServices& ui, QString programFolder, QWidget* parent)
    : QMainWindow(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                              Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                              Qt::WindowCloseButtonHint),
      m_ui(ui), m_guard(ui), m_programFolder(std::move(programFolder))
{
    setObjectName(QStringLiteral("frmMainMenu"));
    setWindowTitle(QStringLiteral("Quarvo POS Shelf Label Utility v1.05"));
    setWindowIcon(ShellIcons::programIcon());
    setFont(WindowFont::standard());
    resize(981, 568);
    // Places the window so that a 989 by 595 rectangle is centred in the primary screen's
    // available area. Without a screen, the window keeps its default position.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - QPoint(989 / 2, 595 / 2));

    // The controls must exist before they are chained and connected. bindHandlers also needs the
    // table's SCANCODE field.
    createControls();
    setTabOrder();
    bindHandlers();

    // The POS database connects and its tables open before FormCreate; a failure here is not
    // caught, so it ends the start.
    PosData = std::make_unique<labels::PosMasterData>(m_programFolder);
    PosData->open();
    // The price-level box is filled only after the table is open.
    wwDBLookupCombo1->loadFrom(PosData->tblPriceLevel);
    m_itemLookup = std::make_unique<labels::ItemLookup>(*PosData, clock);

    m_guard.run([this] { FormCreate(); });
}

TfrmMainMenu::~TfrmMainMenu() = default;

void TfrmMainMenu::createControls()
{
    auto* client = new QWidget(this);
    client->setObjectName(QStringLiteral("client"));
    setCentralWidget(client);

    Label1 = place(new QLabel(QStringLiteral("Label Format : "), client), "Label1", 8, 12);
    ComboBox1 = place(new platform::DropDownBox(client), "ComboBox1", 104, 8, 97, 21);
    Label2 = place(new QLabel(client), "Label2", 208, 12, 153, 13);
    // The code-kind box is 16 pixels wider than the original form's, to the left, with its
    // caption: "Multiple Barcode" shows whole in the shipped fonts.
    Label5 = place(new QLabel(QStringLiteral("Scan Code : "), client), "Label5", 584, 12);
    ComboBox3 = place(new platform::DropDownBox(client), "ComboBox3", 656, 8, 121, 21);
    ComboBox3->addItems({QStringLiteral("PLU Code"), QStringLiteral("ALU Code"),
                         QStringLiteral("Barcode"), QStringLiteral("Multiple Barcode")});
    Label4 = place(new QLabel(QStringLiteral("Price Level : "), client), "Label4", 784, 12);
    wwDBLookupCombo1 =
        place(new labels::PriceLevelLookupBox(client), "wwDBLookupCombo1", 848, 8, 105, 21);
    Label6 = place(new QLabel(QStringLiteral("Scan Code Here : "), client), "Label6", 8, 44);
    Edit1 = place(new QLineEdit(client), "Edit1", 104, 40, 241, 21);
    Label3 = place(new QLabel(QStringLiteral("Select Description : "), client), "Label3", 568, 44);
    Label3->hide();
    ComboBox2 = place(new platform::DropDownBox(client), "ComboBox2", 664, 40, 113, 21);
    ComboBox2->addItems({QStringLiteral("Description"), QStringLiteral("Short Description"),
                         QStringLiteral("Other Description")});
    ComboBox2->hide();
    ComboBox4 = place(new platform::DropDownBox(client), "ComboBox4", 848, 40, 105, 21);
    ComboBox4->addItems({QStringLiteral("Normal Price"), QStringLiteral("Offer Price 1"),
                         QStringLiteral("Offer Price 2")});

    // The table and its data source belong to the window, not to the client area. The grid and the
    // navigator both work through dsLabel.
    tblLabel = new labels::LabelTable(this);
    tblLabel->setObjectName(QStringLiteral("tblLabel"));
    dsLabel = new labels::LabelDataSource(*tblLabel, this);
    dsLabel->setObjectName(QStringLiteral("dsLabel"));

    wwDBGrid1 = place(new QTableView(client), "wwDBGrid1", 0, 72, 969, 441);
    m_labelGrid = std::make_unique<labels::LabelGrid>(*wwDBGrid1, *dsLabel, m_ui);
    DBNavigator1 =
        place(new labels::DBNavigator(*dsLabel, m_ui, client), "DBNavigator1", 8, 520, 240, 25);

    BitBtn4 =
        place(new QPushButton(QStringLiteral("Clear All"), client), "BitBtn4", 656, 520, 75, 25);
    BitBtn1 = place(new QPushButton(QStringLiteral("Import"), client), "BitBtn1", 736, 520, 75, 25);
    BitBtn1->setEnabled(false);
    BitBtn2 = place(new QPushButton(ShellIcons::printerIcon(), QStringLiteral("Print"), client),
                    "BitBtn2", 816, 520, 75, 25);
    BitBtn3 = place(new QPushButton(ShellIcons::closeIcon(), QStringLiteral("Close"), client),
                    "BitBtn3", 896, 520, 75, 25);

    // These labels were placed without a size, so each is fitted to its caption here.
    for (QLabel* label : {Label1, Label5, Label4, Label6, Label3})
        label->adjustSize();
    // A box chooses its first entry by itself; none is chosen until the settings are read.
    for (platform::DropDownBox* box : {ComboBox2, ComboBox3, ComboBox4})
        box->choose(-1);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setFixedHeight(19);
    StatusBar1->setSizeGripEnabled(true);
    StatusPanel0 = new QLabel(StatusBar1);
    StatusPanel0->setFixedWidth(120);
    StatusPanel0->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusPanel1 = new QLabel(StatusBar1);
    StatusPanel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    StatusBar1->addWidget(StatusPanel0);
    StatusBar1->addWidget(StatusPanel1, 1);
    setStatusBar(StatusBar1);

    Edit1->setFocus();
}

void TfrmMainMenu::setTabOrder()
{
    // The tab chain starts at the scan box and ends at the format box.
    const QWidget* order[] = {Edit1,     ComboBox3, ComboBox2,    wwDBLookupCombo1,
                              ComboBox4, wwDBGrid1, DBNavigator1, BitBtn4,
                              BitBtn1,   BitBtn2,   BitBtn3,      ComboBox1};
    // Links neighbouring pairs: 12 widgets make 11 links.
    for (std::size_t i = 0; i + 1 < std::size(order); ++i)
        QWidget::setTabOrder(const_cast<QWidget*>(order[i]), const_cast<QWidget*>(order[i + 1]));
    for (QWidget* passive : {static_cast<QWidget*>(Label1), static_cast<QWidget*>(Label2)})
        passive->setFocusPolicy(Qt::NoFocus);
}

void TfrmMainMenu::bindHandlers()
{
    // The handler clears every typed character, so these boxes change only by choosing an entry.
    const auto discard = [this](QChar& key) { ComboBox1KeyPress(key); };
    for (platform::DropDownBox* box : {ComboBox1, ComboBox2, ComboBox3, ComboBox4})
        box->setKeyPressHandler(discard);

    // Choosing an entry and closing the list both reach ComboBox1CloseUp. A repeated call only
    // writes the same position again.
    connect(ComboBox1, &QComboBox::activated, this, m_guard.wrap([this] { ComboBox1CloseUp(); }));
    connect(ComboBox1, &platform::DropDownBox::closedUp, this,
            m_guard.wrap([this] { ComboBox1CloseUp(); }));
    connect(ComboBox2, &QComboBox::activated, this, m_guard.wrap([this] { ComboBox2Change(); }));
    connect(ComboBox3, &QComboBox::activated, this, m_guard.wrap([this] { ComboBox3Change(); }));
    Edit1->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, m_guard.wrap([this] { BitBtn1Click(); }));
    // The SCANCODE validation hook is the step that fills a scanned row with item data.
    tblLabel->fieldByName(QStringLiteral("SCANCODE"))
        .setOnValidate([this](labels::LabelField& field) { tblLabelSCANCODEValidate(field); });
    connect(BitBtn2, &QPushButton::clicked, this, m_guard.wrap([this] { BitBtn2Click(); }));
    connect(BitBtn4, &QPushButton::clicked, this, m_guard.wrap([this] { BitBtn4Click(); }));
    tblLabel->setBeforeInsert([this](labels::LabelTable&) { tblLabelBeforeInsert(); });
    tblLabel->setBeforeEdit([this](labels::LabelTable&) { tblLabelBeforeEdit(); });
    tblLabel->setOnCalcFields([this](labels::LabelTable&) { tblLabelCalcFields(); });
    connect(BitBtn3, &QPushButton::clicked, this, m_guard.wrap([this] { BitBtn3Click(); }));
}

// For example, with entries "2" and "5", position 1 gives format 5. With no choice the result is
// 0.
int TfrmMainMenu::labelFormatNumber() const
{
    // The entries are the numbers of the named formats; with a gap ("02" and "05" named), the
    // position would name another format than the one shown.
    return ComboBox1->currentIndex() < 0 ? 0 : ComboBox1->currentText().toInt();
}

QString TfrmMainMenu::labelFormatName(int number) const
{
    // A missing key gives an empty name, which LoadSettings treats as a format with no name.
    return LabelFormatIni->readString(LabelFormat, twoDigits(number), QString());
}

void TfrmMainMenu::FormCreate()
{
    // AppPath always ends in a slash, so file names are appended to it directly.
    AppPath = m_programFolder.endsWith(QLatin1Char('/')) ? m_programFolder
                                                         : m_programFolder + QLatin1Char('/');
    Label2->clear();
    LoadSettings();

    // 1 means missing, 0 means present. A folder or a missing path at that place counts as
    // missing, and the table is then never opened.
    LabelTableMissing = 1;
    if (QFileInfo(LabelTablePath).isFile())
        LabelTableMissing = 0;

    if (LabelTableMissing == 0) {
        // The database name is the folder of the table file, with its closing slash.
        tblLabel->setDatabaseName(QFileInfo(LabelTablePath).absolutePath() + QLatin1Char('/'));
        tblLabel->setFilter(labels::labelFilter(DefaultStore, labelFormatNumber()));
        tblLabel->setFiltered(true);
        tblLabel->open();
    }

    // The price-level table is on its first record, the lowest code (none when it is empty).
    wwDBLookupCombo1->setText(PosData->tblPriceLevel.fieldAsText(QStringLiteral("M_CODE")));
    // Position 0 is "Normal Price".
    ComboBox4->choose(0);
}

void TfrmMainMenu::LoadSettings()
{
    // The INI objects stay alive after loading, because the handlers later write through
    // GeneralIni.
    RegisterIni = std::make_unique<platform::IniFile>(AppPath + QStringLiteral("Register.ini"));
    DefaultStore = RegisterIni->readString(QStringLiteral("STORE"), QStringLiteral("DEFAULT_STORE"),
                                           QString());
    StatusPanel0->setText(QStringLiteral("Default Store : ") + DefaultStore);

    GeneralIni = std::make_unique<platform::IniFile>(AppPath + QStringLiteral("Handix.ini"));
    // An empty TEMPLATE_FILE_PATH gives "/Shelvix.DB", at the file system root.
    LabelTablePath =
        GeneralIni->readString(General, QStringLiteral("TEMPLATE_FILE_PATH"), QString()) +
        QStringLiteral("/Shelvix.DB");
    StatusPanel1->setText(QStringLiteral("Database : ") + LabelTablePath);

    ComboBox2->choose(GeneralIni->readInteger(General, QStringLiteral("DEFAULT_DESC"), 0));
    ComboBox3->choose(GeneralIni->readInteger(General, QStringLiteral("DEFAULT_SCANCODE"), 0));

    // The entries are format numbers as text, only for formats 1 to 5 that have a non-empty name.
    ComboBox1->clear();
    LabelFormatIni = std::make_unique<platform::IniFile>(AppPath + QStringLiteral("Shelvix.ini"));
    for (int n = 1; n <= 5; ++n)
        if (!labelFormatName(n).isEmpty())
            ComboBox1->addItem(QString::number(n));
    // Without any named format, the box stays empty, labelFormatNumber gives 0 and Label2 stays
    // blank.
    if (ComboBox1->count() == 0)
        return;

    // DEFAULT_LABEL holds a position in this box, as ComboBox1CloseUp writes it, not a format
    // number.
    ComboBox1->choose(GeneralIni->readInteger(General, QStringLiteral("DEFAULT_LABEL"), 0));
    // Remembered so that a failed save can bring the box back to this choice.
    m_labelFormatPosition = ComboBox1->currentIndex();
    Label2->setText(labelFormatName(labelFormatNumber()));
}

void TfrmMainMenu::ComboBox1CloseUp()
{
    try {
        // The choice is saved first. The remembered position, the caption and the filter change
        // only after the save succeeds.
        GeneralIni->writeInteger(General, QStringLiteral("DEFAULT_LABEL"),
                                 ComboBox1->currentIndex());
    } catch (...) {
        // The choice is not kept: the box shows again the format that the caption, the filter
        // and new rows still use, and the error box says why.
        ComboBox1->choose(m_labelFormatPosition);
        throw;
    }
    m_labelFormatPosition = ComboBox1->currentIndex();
    Label2->setText(labelFormatName(labelFormatNumber()));
    // The filter is changed only when the table was found and opened.
    if (LabelTableMissing == 0)
        tblLabel->setFilter(labels::labelFilter(DefaultStore, labelFormatNumber()));
}

void TfrmMainMenu::ComboBox2Change()
{
    // Only saves the choice; the scan query picks up the description choice the next time
    // ComboBox3Change rebuilds it.
    GeneralIni->writeInteger(General, QStringLiteral("DEFAULT_DESC"), ComboBox2->currentIndex());
}

void TfrmMainMenu::ComboBox1KeyPress(QChar& key)
{
    // A null character means the key is discarded.
    key = QChar();
}

bool TfrmMainMenu::eventFilter(QObject* watched, QEvent* event)
{
    // The entry box's key handler sees each typed key before the box; it consumes none.
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        // Keys such as the arrows have empty text and never reach Edit1KeyPress. Enter arrives as
        // "\r".
        const QString text = static_cast<QKeyEvent*>(event)->text();
        if (!text.isEmpty()) {
            QChar key = text.front();
            m_guard.run([&] { Edit1KeyPress(key); });
        }
    }
    // Returns the base result, so the key still reaches the scan box.
    return QMainWindow::eventFilter(watched, event);
}

void TfrmMainMenu::Edit1KeyPress(QChar& key)
{
    if (key != QLatin1Char('\r'))
        return;
    // The new row goes after the last one. If anything here throws, the steps after it are skipped
    // and the scan box keeps its text.
    tblLabel->last();
    tblLabel->append();
    tblLabel->fieldByName(QStringLiteral("SCANCODE")).setAsString(Edit1->text());
    tblLabel->post();
    Edit1->clear();
}

void TfrmMainMenu::tblLabelSCANCODEValidate(labels::LabelField& field)
{
    labels::ItemLookup::Choices choices;
    // The values are box positions. The code kind is 0 to 3, in the order PLU, ALU, Barcode,
    // Multiple Barcode; the price type is 0 to 2.
    choices.codeKind = ComboBox3->currentIndex();
    choices.store = DefaultStore;
    choices.labelFormat = labelFormatNumber();
    choices.priceType = ComboBox4->currentIndex();
    choices.priceLevel = wwDBLookupCombo1->text();
    const labels::ItemLookup::Result result =
        m_itemLookup->fill(*tblLabel, field.asString(), choices);
    // An unknown code shows a message; nothing is thrown.
    if (!result.found) {
        showErrorMessage(m_ui, labels::ItemLookup::notFoundMessage(result.searchedCode));
    }
}

void TfrmMainMenu::ComboBox3Change()
{
    GeneralIni->writeInteger(General, QStringLiteral("DEFAULT_SCANCODE"),
                             ComboBox3->currentIndex());
    // The query text depends on both the code kind and the description choice.
    PosData->reopenScanQuery(
        labels::ItemLookup::scanQueryText(ComboBox3->currentIndex(), ComboBox2->currentIndex()));
}

void TfrmMainMenu::BitBtn1Click()
{
    if (LabelTableMissing == 1)
        return;
    // The template folder is the label table path's folder part, with its closing separator.
    const QString path = LabelTablePath.left(LabelTablePath.lastIndexOf(QLatin1Char('/')) + 1) +
                         QLatin1String(labels::ShelfFile::FileName);
    labels::ShelfFileImport import(*tblLabel, *PosData, clock);
    import.setDescriptionChoice(ComboBox2->currentIndex());
    if (import.run(path) == labels::ShelfFileImport::Outcome::FileNotFound) {
        showErrorMessage(m_ui, labels::ShelfFileImport::fileNotFoundMessage(path));
    }
}

void TfrmMainMenu::BitBtn2Click()
{
    if (LabelTableMissing == 1)
        return;
    // A fresh dialog each time, with no owner; it is freed when it closes.
    const auto dialog = std::make_unique<TdlgLabelDoc>(
        m_ui, LabelDocContext{AppPath, labelFormatNumber(), dsLabel});
    dlgLabelDoc = dialog.get();
    m_ui.modals.exec(*dialog);
}

void TfrmMainMenu::BitBtn4Click()
{
    // Clearing the table is handled in the labels module.
    labels::clearAllLabels(*tblLabel);
}

void TfrmMainMenu::tblLabelBeforeInsert()
{
    // The grid's selection goes back to the first position before a row is inserted.
    m_labelGrid->setSelectedIndex(0);
}

void TfrmMainMenu::tblLabelBeforeEdit() {}

void TfrmMainMenu::tblLabelCalcFields()
{
    // The price fields are computed in the labels module.
    labels::LabelPriceSplit::calcFields(*tblLabel);
}

void TfrmMainMenu::BitBtn3Click()
{
    // close() arrives at closeEvent, the same path a shutdown signal takes.
    close();
}

void TfrmMainMenu::FormClose(CloseAction& action)
{
    // The INI files are released when the window closes, before the window itself is destroyed.
    RegisterIni.reset();
    GeneralIni.reset();
    LabelFormatIni.reset();
    action = CloseAction::Free;
}

void TfrmMainMenu::closeEvent(QCloseEvent* event)
{
    // The action is always Free and the event is always accepted, so a close is never refused.
    CloseAction action = CloseAction::Free;
    m_guard.run([&] { FormClose(action); });
    event->accept();
}

} // namespace shelvix
