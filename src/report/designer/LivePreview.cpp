/*
 * A widget that renders, into an image, the first page the current layout would print, then paints
 * that image centred with a shadow. refresh does the work on every layoutChanged from the document
 * and on each resize, and paintEvent only draws the cached m_image. When there is a pipeline,
 * PageBuilder takes the rows from it, and afterwards it is rewound to its first row. The margins
 * and label cells are outlined over whatever was printed.
 */
#include "report/designer/LivePreview.h"

#include "report/data/DBPipeline.h"
#include "report/designer/DesignDocument.h"
#include "report/layout/PageBuilder.h"
#include "report/render/PagePainter.h"

#include <QPainter>
#include <exception>

namespace shelvix::report {

LivePreview::LivePreview(DesignDocument& document, DBPipeline* pipeline, QWidget* parent)
    : QWidget(parent), m_document(document), m_pipeline(pipeline)
{
    setObjectName(QStringLiteral("livePreview"));
    setMinimumSize(160, 200);
    connect(&m_document, &DesignDocument::layoutChanged, this, &LivePreview::refresh);
}

int LivePreview::heightForWidth(int width) const
{
    const PageSetup& page = m_document.layout().page;
    // Keeps the page's aspect ratio, and the max avoids dividing by a zero page width: a 210 by
    // 297 mm page at 210 pixels wide asks for 297.
    return width * page.pageHeight() / std::max(1, page.pageWidth());
}

void LivePreview::resizeEvent(QResizeEvent*)
{
    refresh();
}

void LivePreview::refresh()
{
    const ReportLayout& layout = m_document.layout();
    const PageSetup& setup = layout.page;
    const double pageWidth = std::max(1, setup.pageWidth());
    const double pageHeight = std::max(1, setup.pageHeight());
    // Drawn at twice the size and scaled down smoothly, so that small type stays legible.
    constexpr double Oversample = 2;
    // Pixels per micrometre at double scale, fitting the page within the widget less 4 pixels each
    // side. A widget 8 pixels wide or high or less gives 0 or below, and the previous image stays.
    const double fit =
        Oversample * std::min((width() - 8) / pageWidth, (height() - 8) / pageHeight);
    if (fit <= 0)
        return;
    // The same scale as dots per inch for PagePainter: pixels per micrometre times micrometres per
    // inch.
    const double dpi = fit * Units::MicrometresPerInch;
    m_image = QImage(std::max(1, static_cast<int>(pageWidth * fit)),
                     std::max(1, static_cast<int>(pageHeight * fit)), QImage::Format_RGB32);
    m_image.fill(Qt::white);
    QPainter painter(&m_image);
    m_labels = 0;

    const ReportBand& detail = layout.band(BandKind::Detail);
    // An empty detail band, a zero column width or a label taller than the printable height cannot
    // print; the page is then only outlined and the message is drawn in its printable area.
    const bool fits =
        detail.height > 0 && layout.columns.width > 0 && setup.printableHeight() >= detail.height;
    QString problem =
        fits ? QString() : QStringLiteral("The label does not fit the page's printable height");
    if (m_pipeline && fits) {
        // A label list that cannot be read shows as the preview's message: this runs from the
        // document's signals, where no error may pass.
        try {
            PageBuilder builder(layout, *m_pipeline);
            Page page;
            // Only the first page is built, and its record count is what labelCount reports.
            if (builder.buildNext(page)) {
                PagePainter::paint(painter, page, dpi);
                m_labels = page.recordCount;
            }
            // Rewinds the pipeline so that the next refresh builds from the first row again.
            m_pipeline->first();
        } catch (const std::exception& error) {
            m_labels = 0;
            problem = QString::fromUtf8(error.what());
        }
    }

    // Margins dashed, each column's labels outlined.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(QColor(0x60, 0x90, 0xd0), Oversample, Qt::DashLine));
    painter.setBrush(Qt::NoBrush);
    const QRectF printable(setup.marginLeft * fit, setup.marginTop * fit,
                           (pageWidth - setup.marginLeft - setup.marginRight) * fit,
                           (pageHeight - setup.marginTop - setup.marginBottom) * fit);
    painter.drawRect(printable);
    painter.setPen(QPen(QColor(0xc0, 0xc0, 0xc0), Oversample));
    if (detail.height > 0) {
        // Rows that fit the printable height, rounded down: 270 mm of printable height with 38.1
        // mm labels gives 7 rows.
        const int rows = std::max(0, static_cast<int>(setup.printableHeight() / detail.height));
        for (int column = 0; column < layout.columns.count; ++column) {
            // A column uses its listed edge when there is one, and otherwise the left margin plus
            // column times width, with no gap between columns.
            const Micrometres left = column < layout.columns.positions.size()
                                         ? layout.columns.positions[column]
                                         : setup.marginLeft + column * layout.columns.width;
            for (int row = 0; row < rows; ++row)
                painter.drawRect(QRectF(left * fit, (setup.marginTop + row * detail.height) * fit,
                                        layout.columns.width * fit, detail.height * fit));
        }
    }
    if (!problem.isEmpty()) {
        QFont font = painter.font();
        // Doubled with the oversampling so that the text ends up 12 pixels high after scaling
        // down.
        font.setPixelSize(static_cast<int>(12 * Oversample));
        painter.setFont(font);
        painter.setPen(Qt::darkRed);
        painter.drawText(printable, Qt::AlignCenter | Qt::TextWordWrap, problem);
    }
    painter.end();
    // Scaled down smoothly; the black frame is drawn after scaling so that it stays one pixel
    // wide.
    m_image = m_image.scaled(m_image.size() / Oversample, Qt::IgnoreAspectRatio,
                             Qt::SmoothTransformation);
    QPainter frame(&m_image);
    frame.setPen(Qt::black);
    frame.drawRect(QRectF(0, 0, m_image.width() - 1, m_image.height() - 1));
    update();
}

void LivePreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    // Centres the image; the grey rectangle offset 3 pixels right and down shows as a shadow
    // behind it.
    const QPoint at((width() - m_image.width()) / 2, (height() - m_image.height()) / 2);
    painter.fillRect(QRect(at + QPoint(3, 3), m_image.size()), QColor(0x80, 0x80, 0x80));
    painter.drawImage(at, m_image);
}

} // namespace shelvix::report
