#pragma once

#include "report/devices/ExportOptions.h"
#include "report/devices/PageSink.h"
#include "report/layout/DrawObject.h"

#include <QHash>
#include <QSaveFile>
#include <QString>
#include <QStringList>
#include <memory>

namespace shelvix::report {

// Writes a job as HTML or XHTML: a file per page with back and forward links between them
// (labels.html, labels-2.html, ...), or all pages in one file. Texts and bars are placed at their
// positions on the paper in millimetres, so a browser prints the page as the engine does. Each
// picture of the job is written once beside the pages (labels-picture1.png, ...): with PixelFormat
// pf8bit a raster picture as a palette PNG, a drawing as its SVG file.
class HtmlDevice : public PageSink
{
public:
    HtmlDevice(const QString& fileName, bool xhtml, const QString& title,
               const ExportOptions::Html& options = {});

    void begin(int pageCount) override;
    void addPage(const Page& page) override;
    void finish() override;
    void cancel() override;

    // The text of a link option ("&lt&lt") as characters ("<<"), with or without semicolons.
    static QString linkText(const QString& option);

private:
    QString header() const;
    QString footer() const;
    QString pageBody(const Page& page);
    QString pictureFile(const Page& page, const DrawObject& object);
    QString links(int pageNumber) const;
    void save(const QString& fileName, const QString& text);

    QString m_fileName;
    bool m_xhtml;
    QString m_title;
    ExportOptions::Html m_options;
    int m_pageCount = 0;
    std::unique_ptr<QSaveFile> m_single; // the one file, written as pages come
    QStringList m_written;               // the page and picture files written so far
    QHash<int, QString> m_pictureFiles;  // picture number to the file written for it
};

} // namespace shelvix::report
