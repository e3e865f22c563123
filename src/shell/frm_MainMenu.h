#pragma once

#include "labels/pos/Clock.h"
#include "platform/ini/IniFile.h"
#include "platform/ui/EventGuard.h"
#include "platform/ui/UiServices.h"

#include <QMainWindow>
#include <memory>

namespace shelvix::labels {
class DBNavigator;
class ItemLookup;
class LabelDataSource;
class LabelField;
class LabelGrid;
class LabelTable;
class PosMasterData;
class PriceLevelLookupBox;
} // namespace shelvix::labels
namespace shelvix::platform {
class DropDownBox;
} // namespace shelvix::platform

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QStatusBar;
class QTableView;

namespace shelvix {

// The program's one working window: label format, code kind, price level and price type; the
// code entry box; the label list with its navigator; Clear All, Import, Print and Close.
//
// Its controls keep the names they are known by, and each handler is named after its control
// and event. Every handler bound to a control runs through the event guard, so an error is shown
// in the standard error box and the window goes on.
class TfrmMainMenu : public QMainWindow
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

    // Loads the window's components and runs FormCreate. programFolder is the folder of the
    // program's executable, which holds the settings files.
    TfrmMainMenu(platform::UiServices& ui, QString programFolder, QWidget* parent = nullptr);
    ~TfrmMainMenu() override;

    // The label format number: the number the chosen entry of ComboBox1 shows, 0 when none is
    // chosen. With formats named from "01" upward without a gap, it is the position plus one.
    int labelFormatNumber() const;

    // Handlers.
    void FormCreate();
    void FormClose(CloseAction& action);
    void ComboBox1CloseUp();
    void ComboBox2Change();
    void ComboBox1KeyPress(QChar& key);
    void ComboBox3Change();
    void Edit1KeyPress(QChar& key);
    void tblLabelSCANCODEValidate(labels::LabelField& field);
    void BitBtn1Click();
    void BitBtn2Click();
    void BitBtn3Click();
    void BitBtn4Click();
    void tblLabelBeforeInsert();
    void tblLabelBeforeEdit();
    void tblLabelCalcFields();

    // Values shared with the rest of the program.
    QString AppPath;
    QString DefaultStore;
    QString LabelTablePath;
    int LabelTableMissing = 1;
    std::unique_ptr<platform::IniFile> RegisterIni;
    std::unique_ptr<platform::IniFile> GeneralIni;
    std::unique_ptr<platform::IniFile> LabelFormatIni;
    // Today's date for the item lookup and the import.
    labels::Clock clock;

    // The POS master data: Database1 and its tables and scan-code query.
    std::unique_ptr<labels::PosMasterData> PosData;
    // The label work table and its data source.
    labels::LabelTable* tblLabel;
    labels::LabelDataSource* dsLabel;

    // Controls.
    QLabel* Label1;
    platform::DropDownBox* ComboBox1;
    QLabel* Label2;
    QLabel* Label5;
    platform::DropDownBox* ComboBox3;
    QLabel* Label4;
    labels::PriceLevelLookupBox* wwDBLookupCombo1;
    QLabel* Label6;
    QLineEdit* Edit1;
    QLabel* Label3;
    platform::DropDownBox* ComboBox2;
    platform::DropDownBox* ComboBox4;
    QTableView* wwDBGrid1;
    labels::DBNavigator* DBNavigator1;
    QPushButton* BitBtn4;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QStatusBar* StatusBar1;
    QLabel* StatusPanel0;
    QLabel* StatusPanel1;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void LoadSettings();
    void createControls();
    void bindHandlers();
    void setTabOrder();
    QString labelFormatName(int number) const;

    platform::UiServices& m_ui;
    platform::EventGuard m_guard;
    std::unique_ptr<labels::LabelGrid> m_labelGrid;
    std::unique_ptr<labels::ItemLookup> m_itemLookup;
    QString m_programFolder;
    // The position of ComboBox1 that Label2, the filter and new rows follow; the box returns to
    // it when a change of format cannot be saved.
    int m_labelFormatPosition = -1;
};

} // namespace shelvix
