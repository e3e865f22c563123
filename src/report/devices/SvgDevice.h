#pragma once

#include "report/devices/PageSink.h"

#include <QString>
#include <QStringList>

namespace shelvix::report {

// Writes each page of a job as an SVG drawing; a job of several pages writes name.svg,
// name-2.svg, ...
class SvgDevice : public PageSink
{
public:
    SvgDevice(const QString& fileName, const QString& title);

    void begin(int) override {}
    void addPage(const Page& page) override;
    void finish() override {}
    void cancel() override;

private:
    QString m_fileName;
    QString m_title;
    QStringList m_written; // the page files written so far
};

} // namespace shelvix::report
