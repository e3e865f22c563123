#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/layout/Page.h"

#include <QByteArray>
#include <QSaveFile>

namespace shelvix::report {

// Writes a job as one RTF document that a word processor shows as the label sheet prints: one
// section a page, of the page's size. With UseTextBox each text is a text box at its place on the
// page, in its font, size, weight, colour and alignment (without, a positioned paragraph frame);
// lines, frames and filled boxes are drawing objects; each barcode is a PNG picture of its bars
// and digits, painted by the page painter, at its place and true size. Pages are written as they
// come; the file replaces any earlier one only when complete.
class RtfDevice : public PageSink
{
public:
    RtfDevice(const QString& fileName, const ExportOptions::Rtf& options = {});

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;

    // The resolution of barcode pictures, in dots per inch.
    static constexpr double PictureDpi = 300;

private:
    void writeHeader(const Page* first);
    void write(const QByteArray& bytes);
    void appendText(QByteArray& out, const Page& page, const DrawObject& object);
    void appendShape(QByteArray& out, const QRect& box, const QByteArray& properties);
    void appendBarcode(QByteArray& out, const Page& page, size_t& index);

    QString m_fileName;
    ExportOptions::Rtf m_options;
    QSaveFile m_file;
    int m_pages = 0;
    int m_z = 0;
};

} // namespace shelvix::report
