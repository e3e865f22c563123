/*
 * Drives one job. PageBuilder lays out pages on this thread, each finished page is copied by
 * PageSnapshot, and PageWriter passes the copy to the sink on its own thread. Two page slots let a
 * page be handed over only after the next one has been started.
 */
#include "report/job/ReportRender.h"

#include "platform/errors/AppError.h"
#include "report/devices/FileDevices.h"
#include "report/devices/PageSink.h"
#include "report/job/JobCancelled.h"
#include "report/job/PageWriter.h"
#include "report/layout/PageBuilder.h"
#include "report/layout/PageSnapshot.h"

namespace shelvix::report {

namespace ReportRender {

int run(const ReportLayout& layout, DBPipeline& pipeline, PageSink& sink, const Progress& progress,
        int fromPage, int toPage, const LabelPrintOptions& labels)
{
    PageBuilder builder(layout, pipeline, labels);
    const int pageCount = builder.pageCount();
    // Example: with pageCount 10, fromPage 0 and toPage 20, first is 1, last is 10 and total is
    // 10. With fromPage 3 and toPage 0, first is 3, last is 10 and total is 8.
    const int first = qBound(1, fromPage, pageCount);
    const int last = toPage <= 0 ? pageCount : qBound(first, toPage, pageCount);
    const int total = last - first + 1;

    sink.begin(total);
    builder.restart();
    // Pages before the range are skipped, not handed to the sink.
    while (builder.nextPageIndex() < first - 1)
        builder.skipNext();
    // Pages are laid out here and drawn and written by the output on a thread of its own, up to
    // two pages behind (the output is finished or dropped there too); while a page is handed
    // over, the next one's barcodes are encoded on the thread pool.
    PageWriter writer(sink);
    Page pages[2];
    int current = 0;
    bool handed = true;
    int done = 0;
    auto handOver = [&](Page& page) {
        sink.prepare(page);
        writer.add(PageSnapshot::of(std::move(page)));
        ++done;
        // The writer is dropped before throwing so the sink is cancelled and no later page is
        // written. JobCancelled reports the pages handed over so far.
        if (progress && !progress(done, total)) {
            writer.drop();
            throw JobCancelled(done, total);
        }
    };
    // Trace: the first pass starts and completes pages[0]. The second starts pages[1], then hands
    // over pages[0], then completes pages[1]. The loop ends at `last` or when no page can be
    // started.
    while (builder.nextPageIndex() < last && builder.startNext(pages[current])) {
        if (!handed)
            handOver(pages[1 - current]);
        builder.complete(pages[current]);
        handed = false;
        current = 1 - current;
    }
    // The last completed page is still waiting in the other slot.
    if (!handed)
        handOver(pages[1 - current]);
    // finish() rethrows any error the output raised after the last add().
    writer.finish();
    return done;
}

int toFile(const ReportLayout& layout, DBPipeline& pipeline, const QString& fileName,
           const ExportOptions& options, const Progress& progress, const LabelPrintOptions& labels)
{
    const std::optional<ExportFormat> format = ExportFormats::fromFileName(fileName);
    if (!format)
        throw platform::AppError(QStringLiteral("No export format for the file name %1 (use %2)")
                                     .arg(fileName, ExportFormats::extensionList()));
    return toFile(layout, pipeline, fileName, *format, options, progress, labels);
}

int toFile(const ReportLayout& layout, DBPipeline& pipeline, const QString& fileName,
           ExportFormat format, const ExportOptions& options, const Progress& progress,
           const LabelPrintOptions& labels)
{
    std::unique_ptr<PageSink> sink = FileDevices::create(format, fileName, layout, options, labels);
    // A null sink throws AppError("No device"). Otherwise the whole job runs, from page 1 to the
    // last page.
    return run(layout, pipeline,
               sink ? *sink : throw platform::AppError(QStringLiteral("No device")), progress, 1, 0,
               labels);
}

} // namespace ReportRender

} // namespace shelvix::report
