#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/layout/Page.h"

#include <QByteArray>
#include <QHash>
#include <QSaveFile>
#include <deque>
#include <mutex>
#include <utility>
#include <vector>

namespace shelvix::report {

// Writes a job as one RTF document that a word processor shows as the label sheet prints: one
// section a page, of the page's size. With UseTextBox each text is a text box at its place on the
// page, in its font, size, weight, colour and alignment (without, a positioned paragraph frame);
// lines, frames, filled boxes, rounded rectangles and ellipses are drawing objects; each barcode
// and check mark is a PNG picture painted by the page painter, at its place and true size;
// pictures keep their PNG or JPEG file (SVG drawings become PNG pictures). Pages are written as
// they come; a page's barcode pictures are painted when it is prepared, on the thread that lays
// the job out, while the pages before it are written. The file replaces any earlier one only when
// complete.
class RtfDevice : public PageSink
{
public:
    RtfDevice(const QString& fileName, const ExportOptions::Rtf& options = {});

    void begin(int pageCount) override;
    void prepare(Page& page) override;
    void addPage(const Page& page) override;
    void finish() override;

    // The resolution of barcode pictures, in dots per inch.
    static constexpr double PictureDpi = 300;

private:
    void writeHeader(const Page* first);
    void write(const QByteArray& bytes);
    void appendText(QByteArray& out, const Page& page, const DrawObject& object);
    void appendShape(QByteArray& out, const QRect& box, const QByteArray& properties);
    // A barcode as a picture: its bars and digits, which follow its marker up to the object at
    // `last`, painted as a page of their own in the box the code covers (no picture for a code
    // without a symbol).
    struct BarcodePicture
    {
        size_t last = 0;
        QRect box;
        QByteArray pict;
    };
    // The page's barcodes in page order, painted.
    static std::vector<BarcodePicture> paintedBarcodes(const Page& page);
    // The barcodes painted when the page was prepared, or painted now.
    std::vector<BarcodePicture> takeBarcodes(const Page& page);
    void appendPainted(QByteArray& out, const Page& picture, const QRect& box, QRgb colour);
    static QByteArray paintedPict(const Page& picture, const QRect& box, QRgb colour);
    void appendPicture(QByteArray& out, const Page& page, const DrawObject& object);
    void appendPictureShape(QByteArray& out, const QRect& box, const QByteArray& pict);

    QString m_fileName;
    ExportOptions::Rtf m_options;
    QSaveFile m_file;
    int m_pages = 0;
    int m_z = 0;
    QHash<QString, QByteArray> m_pictures; // a picture's RTF group by picture number and size
    std::mutex m_preparedMutex;
    std::deque<std::pair<int, std::vector<BarcodePicture>>> m_prepared; // by page number
};

} // namespace shelvix::report
