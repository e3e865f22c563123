#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/devices/ZplLabel.h"
#include "report/layout/LabelPrintOptions.h"
#include "report/model/ReportLayout.h"

#include <QSaveFile>

namespace shelvix::report {

// Writes a job for a thermal label printer in its own language (ZPL II): one printer label for
// each label of the template, whatever sheet the template was laid out for, its width and length
// those of the template's label. A label's copies (copies of each label) become the printer's
// quantity of that label. The page's header and footer, which belong to a sheet, are left out.
// When the device's port names a printer queue or a network printer (socket://HOST:PORT), the
// finished file also goes there as one raw job.
class ZplDevice : public PageSink
{
public:
    ZplDevice(const QString& fileName, const ReportLayout& layout,
              const ExportOptions::Zpl& options, const LabelPrintOptions& labels,
              const QString& title);

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;
    void cancel() override;

private:
    // The top-left corner of the label slot that holds an object of a label.
    QPoint slotOrigin(const QRect& box) const;
    void flushLabel();
    void write(const QByteArray& bytes);

    QString m_fileName;
    ReportLayout m_layout;
    ExportOptions::Zpl m_options;
    LabelPrintOptions m_labels;
    QString m_title;
    QSaveFile m_file;
    ZplLabel m_label;
    Micrometres m_detailTop = 0;
    QSize m_labelSize;
    // The last label written, kept until the next shows whether it is a copy of it.
    QByteArray m_pending;
    qint64 m_pendingRecord = -1;
    int m_pendingCopies = 0;
};

} // namespace shelvix::report
