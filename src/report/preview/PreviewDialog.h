#pragma once

#include "report/layout/PageCache.h"
#include "report/preview/PreviewPreferences.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

class QComboBox;
class QLabel;
class QScrollArea;
class QSpinBox;
class QToolBar;
class QToolButton;
class QTreeWidget;

namespace shelvix::report {

// The engine's preview window: one page at a time, drawn when shown (a long job's first page
// shows at once), and a toolbar as in the desktop's own previews: Print (Ctrl+P) and Export,
// the zoom (whole page, page width, 100 %, and a box of 25 % to 400 % that takes typed values;
// Ctrl+wheel zooms too), the page navigation (Home, Page Up, a page number box, Page Down, End)
// with the page count, and Close. The tools show the desktop theme's icons with their names as
// tool tips.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    using ZoomMode = PreviewPreferences::Zoom;

    // The pages come from the cache, which the dialog does not own.
    PreviewDialog(PageCache& pages, int zoomPercent, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; } // from 1
    void showPage(int number);
    // The cache lays its pages out anew (other label options): count them again and redraw.
    void pagesChanged();
    // Shows the outline pane beside the page: a node for the report and one per page; clicking
    // a page's node shows that page.
    void showOutline(const QString& reportName);
    ZoomMode zoomMode() const { return m_mode; }
    double zoomPercent() const { return m_zoom; }
    void setZoom(ZoomMode mode, double percent = 100);
    // The page as drawn on screen.
    const QImage& pageImage() const { return m_image; }

    // What the Print and Export tools run.
    std::function<void()> onPrint;
    std::function<void()> onExport;
    // Told of every zoom the operator chooses (not of the zoom the window opens with).
    std::function<void(ZoomMode mode, int percent)> onZoomChosen;

    static constexpr double MinZoom = 10;
    static constexpr double MaxZoom = 1000;

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addTool(QToolBar* bar, const QString& name, const QString& text, int glyph,
                         std::function<void()> run);
    void chooseZoom(ZoomMode mode, double percent = 100);
    void zoomBoxEntered();
    void redraw();
    void drawPage();
    void fillOutline();
    void showZoomInBox();

    PageCache& m_pages;
    int m_pageCount = 1;
    int m_page = 1;
    ZoomMode m_mode = ZoomMode::Percent;
    double m_zoom = 100;
    QImage m_image;
    QScrollArea* m_scroll = nullptr;
    QLabel* m_view = nullptr;
    QSpinBox* m_pageBox = nullptr;
    QLabel* m_countLabel = nullptr;
    QLabel* m_problems = nullptr;
    QComboBox* m_zoomBox = nullptr;
    QTreeWidget* m_outline = nullptr;
    QString m_outlineName;
};

} // namespace shelvix::report
