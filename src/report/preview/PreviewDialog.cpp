#include "report/preview/PreviewDialog.h"

#include "report/devices/ImageDevice.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace shelvix::report {

namespace {

constexpr double ScreenDpi = 96.0;

} // namespace

PreviewDialog::PreviewDialog(PageCache& pages, int zoomPercent, QWidget* parent)
    : QDialog(parent), m_pages(pages), m_zoom(qBound(10, zoomPercent, 1000))
{
    setObjectName(QStringLiteral("PreviewForm"));
    setWindowTitle(QStringLiteral("Print Preview"));
    setWindowFlag(Qt::WindowMaximizeButtonHint, true);
    resize(900, 700);
    m_pageCount = qMax(1, m_pages.pageCount());

    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(4, 4, 4, 4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addLayout(bar);

    auto button = [&](const char* name, const char* text, std::function<void()> run) {
        bar->addWidget(
            addButton(QString::fromLatin1(name), QString::fromLatin1(text), std::move(run)));
    };
    button("print", "Print", [this] {
        if (onPrint)
            onPrint();
    });
    button("export", "Export", [this] {
        if (onExport)
            onExport();
    });
    bar->addSpacing(12);
    button("wholePage", "Whole Page", [this] { setZoom(ZoomMode::WholePage); });
    button("pageWidth", "Page Width", [this] { setZoom(ZoomMode::PageWidth); });
    button("zoom100", "100 %", [this] { setZoom(ZoomMode::Percent, 100); });
    bar->addSpacing(12);
    button("firstPage", "|<", [this] { showPage(1); });
    button("priorPage", "<", [this] { showPage(m_page - 1); });
    m_pageBox = new QSpinBox(this);
    m_pageBox->setObjectName(QStringLiteral("pageNumber"));
    m_pageBox->setRange(1, m_pageCount);
    m_pageBox->setKeyboardTracking(false);
    bar->addWidget(m_pageBox);
    m_countLabel = new QLabel(QStringLiteral("of %1").arg(m_pageCount), this);
    m_countLabel->setObjectName(QStringLiteral("pageCount"));
    bar->addWidget(m_countLabel);
    button("nextPage", ">", [this] { showPage(m_page + 1); });
    button("lastPage", ">|", [this] { showPage(m_pageCount); });
    bar->addStretch();
    button("close", "Close", [this] { accept(); });
    connect(m_pageBox, &QSpinBox::valueChanged, this, [this](int value) { showPage(value); });

    m_view = new QLabel;
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAlignment(Qt::AlignCenter);
    m_scroll = new QScrollArea(this);
    m_scroll->setWidget(m_view);
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setBackgroundRole(QPalette::Dark);
    layout->addWidget(m_scroll, 1);

    redraw();
}

PreviewDialog::~PreviewDialog() = default;

QToolButton* PreviewDialog::addButton(const QString& name, const QString& text,
                                      std::function<void()> run)
{
    auto* b = new QToolButton(this);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    connect(b, &QToolButton::clicked, this, [run = std::move(run)] { run(); });
    return b;
}

void PreviewDialog::showPage(int number)
{
    const int page = qBound(1, number, m_pageCount);
    if (page == m_page && !m_image.isNull())
        return;
    m_page = page;
    redraw();
}

void PreviewDialog::setZoom(ZoomMode mode, double percent)
{
    m_mode = mode;
    if (mode == ZoomMode::Percent)
        m_zoom = qBound(10.0, percent, 1000.0);
    redraw();
}

void PreviewDialog::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    if (m_mode != ZoomMode::Percent)
        redraw();
}

void PreviewDialog::redraw()
{
    const std::shared_ptr<const Page> page = m_pages.page(m_page - 1);
    if (!page)
        return;
    const QSize viewport = m_scroll->viewport()->size() - QSize(8, 8);
    const double pageWidth = Units::toDots(page->width, ScreenDpi);
    const double pageHeight = Units::toDots(page->height, ScreenDpi);
    if (m_mode == ZoomMode::PageWidth)
        m_zoom = 100.0 * viewport.width() / pageWidth;
    else if (m_mode == ZoomMode::WholePage)
        m_zoom = 100.0 * qMin(viewport.width() / pageWidth, viewport.height() / pageHeight);
    m_zoom = qBound(10.0, m_zoom, 1000.0);

    m_image = ImageDevice::render(*page, ScreenDpi * m_zoom / 100.0);
    m_view->setPixmap(QPixmap::fromImage(m_image));
    m_view->resize(m_image.size());
    const QSignalBlocker block(m_pageBox);
    m_pageBox->setValue(m_page);
}

} // namespace shelvix::report
