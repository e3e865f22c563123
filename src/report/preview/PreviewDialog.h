#pragma once

#include "report/layout/PageCache.h"

#include <QDialog>
#include <QImage>
#include <functional>
#include <memory>

class QLabel;
class QScrollArea;
class QSpinBox;
class QToolButton;

namespace shelvix::report {

// The engine's preview window: one page at a time, drawn when shown (a long job's first page
// shows at once), with zoom (percent, whole page, page width), page navigation, the page count,
// and buttons that print or export the job.
class PreviewDialog : public QDialog
{
    Q_OBJECT

public:
    enum class ZoomMode
    {
        Percent,
        WholePage,
        PageWidth
    };

    // The pages come from the cache, which the dialog does not own.
    PreviewDialog(PageCache& pages, int zoomPercent, QWidget* parent = nullptr);
    ~PreviewDialog() override;

    int pageCount() const { return m_pageCount; }
    int currentPage() const { return m_page; } // from 1
    void showPage(int number);
    ZoomMode zoomMode() const { return m_mode; }
    double zoomPercent() const { return m_zoom; }
    void setZoom(ZoomMode mode, double percent = 100);
    // The page as drawn on screen.
    const QImage& pageImage() const { return m_image; }

    // What the Print and Export buttons run.
    std::function<void()> onPrint;
    std::function<void()> onExport;

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void redraw();
    QToolButton* addButton(const QString& name, const QString& text, std::function<void()> run);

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
};

} // namespace shelvix::report
