/*
 * Turns the pages of a job into ZPL labels. addPage() splits each page's objects into runs of one
 * label copy, and ZplLabel renders each run at its slot in the detail band. The rendered label
 * waits in m_pending, so that following copies of the same label only raise its print quantity.
 * begin() opens a QSaveFile; finish() writes the last label, commits the file and sends it to a
 * socket address or a print queue when the port names one; cancel() drops the pending label and
 * the unfinished file.
 */
#include "report/devices/ZplDevice.h"

#include "platform/errors/AppError.h"
#include "report/devices/RawPrintQueue.h"
#include "report/devices/RawPrinterPort.h"

#include <QFile>
#include <limits>
#include <span>

namespace shelvix::report {

ZplDevice::ZplDevice(const QString& fileName, const ReportLayout& layout,
                     const ExportOptions::Zpl& options, const LabelPrintOptions& labels,
                     const QString& title)
    : m_fileName(fileName), m_layout(layout), m_options(options), m_labels(labels), m_title(title),
      m_file(fileName), m_label(options.dotsPerInch, m_layout.band(BandKind::Detail))
{
    if (!ExportOptions::Zpl::isResolution(options.dotsPerInch))
        throw platform::AppError(
            QStringLiteral("A thermal printer prints at 203, 300 or 600 dpi, not %1")
                .arg(options.dotsPerInch));
    const QString port = options.port.trimmed();
    // Only ports written with the "socket:" prefix are checked here; any other non-empty name
    // passes.
    if (!port.isEmpty() && port.startsWith(QLatin1String("socket:"), Qt::CaseInsensitive) &&
        !RawPrinterPort::isAddress(port))
        throw platform::AppError(
            QStringLiteral("\"%1\" is not a printer address (socket://HOST:PORT)").arg(port));
    // Detail rows start below the top margin, the header band and the column header band.
    m_detailTop = m_layout.page.marginTop + m_layout.band(BandKind::Header).height +
                  m_layout.band(BandKind::ColumnHeader).height;
    m_labelSize = QSize(m_layout.columns.width, m_layout.band(BandKind::Detail).height);
}

void ZplDevice::begin(int)
{
    if (!m_file.open(QIODevice::WriteOnly))
        throw platform::WriteError::unableToWrite(m_fileName);
}

QPoint ZplDevice::slotOrigin(const QRect& box) const
{
    // The columns' left edges as the page builder places them; the label's column is the one
    // whose left edge is the nearest at or left of the object.
    const ColumnSetup& columns = m_layout.columns;
    // With margin 5000, width 40000, three columns and no positions, the edges are 5000, 45000 and
    // 85000, so an object at left 47000 lies in the slot at 45000.
    Micrometres left = std::numeric_limits<Micrometres>::min();
    for (int c = 0; c < qMax(1, columns.count); ++c) {
        const Micrometres edge = c < columns.positions.size()
                                     ? columns.positions[c]
                                     : m_layout.page.marginLeft + c * columns.width;
        if (edge <= box.left() && edge > left)
            left = edge;
    }
    // An object that lies left of every edge falls back to the first column.
    if (left == std::numeric_limits<Micrometres>::min())
        left = columns.positions.isEmpty() ? m_layout.page.marginLeft : columns.positions.first();
    // With detail top 10000 and a label 30000 high, an object at top 72000 is in row 2, so its
    // slot starts at 70000; the pitch is at least 1, so a zero-height band cannot divide by zero.
    const Micrometres pitch = qMax(1, m_labelSize.height());
    const qint64 row = qMax<qint64>(0, (box.top() - m_detailTop) / pitch);
    return QPoint(left, m_detailTop + static_cast<Micrometres>(row * pitch));
}

void ZplDevice::write(const QByteArray& bytes)
{
    if (m_file.write(bytes) != bytes.size())
        throw platform::WriteError::unableToWrite(m_fileName);
}

void ZplDevice::flushLabel()
{
    if (m_pending.isEmpty())
        return;
    if (m_pendingCopies > 1) {
        // The quantity goes just before the label's end.
        const QByteArray end = "^XZ\n";
        // For three copies, "^PQ3,0,1,N" goes in front of the last four bytes.
        m_pending.insert(m_pending.size() - end.size(),
                         "^PQ" + QByteArray::number(m_pendingCopies) + ",0,1,N");
    }
    write(m_pending);
    m_pending.clear();
    m_pendingCopies = 0;
}

void ZplDevice::addPage(const Page& page)
{
    const std::span<const DrawObject> objects(page.objects);
    size_t i = 0;
    while (i < objects.size()) {
        const DrawObject& first = objects[i];
        size_t end = i + 1;
        while (end < objects.size() && objects[end].record == first.record &&
               objects[end].copy == first.copy)
            ++end;
        // Objects with a negative record belong to no label and are skipped.
        if (first.record >= 0) {
            // m_pending lives on across pages, so copies that a page break separates still merge
            // into one quantity.
            if (first.record == m_pendingRecord && first.copy > 0) {
                ++m_pendingCopies; // a copy of the label before: the printer repeats it
            } else {
                flushLabel();
                m_pending = m_label.write(page, objects.subspan(i, end - i), slotOrigin(first.box),
                                          m_labelSize, 1, m_labels.outline);
                m_pendingRecord = first.record;
                m_pendingCopies = 1;
            }
        }
        i = end;
    }
}

void ZplDevice::finish()
{
    flushLabel();
    if (!m_file.commit())
        throw platform::WriteError::unableToWrite(m_fileName);
    const QString port = m_options.port.trimmed();
    if (port.isEmpty())
        return;
    // The committed file is read back, so the printer receives exactly the bytes that were saved.
    if (const std::optional<RawPrinterPort::Address> address = RawPrinterPort::parse(port)) {
        QFile file(m_fileName);
        if (!file.open(QIODevice::ReadOnly))
            throw platform::AppError(QStringLiteral("Unable to read %1").arg(m_fileName));
        RawPrinterPort::send(*address, file.readAll());
    } else if (RawPrintQueue::isQueue(port)) {
        RawPrintQueue::submit(port, m_fileName, m_title);
    }
}

void ZplDevice::cancel()
{
    m_pending.clear();
    m_file.cancelWriting();
}

} // namespace shelvix::report
