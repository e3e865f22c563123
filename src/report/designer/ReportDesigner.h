#pragma once

#include "report/designer/DesignerPreferences.h"

#include <QDialog>
#include <functional>

namespace shelvix::platform {
class MessageService;
} // namespace shelvix::platform

class QComboBox;
class QHBoxLayout;
class QVBoxLayout;
class QScrollArea;

namespace shelvix::report {

class DesignCanvas;
class DesignDocument;
class LivePreview;
class PageSetupPanel;
class PropertyPanel;
class Report;

// The label layout designer: a modal window on a report's layout. The operator adds, arranges
// and edits the label's elements and the page setup, with undo, a live preview of the label list
// and saving back to the report's template file (or under a new name). Closing with unsaved
// changes asks whether to save them. Its preferences (geometry, zoom, grid) are kept in its own
// file. Show it through the ModalRunner: modals.exec(designer).
class ReportDesigner : public QDialog
{
    Q_OBJECT

public:
    static inline const QString Caption = QStringLiteral("ReportBuilder");

    // The report's layout is edited in a copy and written back to the report when saved.
    ReportDesigner(Report& report, platform::MessageService& messages, QWidget* parent = nullptr,
                   QString preferencesFile = DesignerPreferences::defaultFileName());
    ~ReportDesigner() override;

    DesignDocument& document() { return *m_document; }
    DesignCanvas& canvas() { return *m_canvas; }
    LivePreview& livePreview() { return *m_preview; }
    PageSetupPanel& pageSetup() { return *m_pageSetup; }

    // Writes the layout to the report's template file; false (after an error box) on failure.
    bool save();
    // Asks for a new file name (chooseFileName), then saves there; the report keeps the name.
    bool saveAs();
    // The Save As file question; a file dialog unless replaced (tests).
    std::function<QString(const QString& current)> chooseFileName;

    // Zoom in percent; DesignerPreferences::FitZoom fits the label to the window.
    void setZoom(int percent);

    // Closing asks about unsaved changes: Yes saves (and stays open when that fails), No throws
    // the changes away, Cancel keeps the window open.
    void done(int result) override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void buildToolBars(QVBoxLayout* top, QHBoxLayout* body);
    // Runs a toolbar or keyboard command so that no error reaches the event loop: an error is
    // shown in a box and the designer goes on.
    void runGuarded(const std::function<void()>& command);
    void savePreferences();
    // In fit mode, fits the label to the canvas area's present size.
    void refit();
    void updateTitle();

    Report& m_report;
    platform::MessageService& m_messages;
    QString m_preferencesFile;
    DesignerPreferences m_preferences;
    DesignDocument* m_document = nullptr;
    DesignCanvas* m_canvas = nullptr;
    QScrollArea* m_scroll = nullptr;
    PropertyPanel* m_properties = nullptr;
    PageSetupPanel* m_pageSetup = nullptr;
    LivePreview* m_preview = nullptr;
    QComboBox* m_zoom = nullptr;
    bool m_fit = false;
    bool m_settingZoom = false;
};

} // namespace shelvix::report
