#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/devices/PageSink.h"
#include "report/job/JobCancelled.h"
#include "report/job/ReportRender.h"
#include "report/layout/Page.h"
#include "support/LabelRows.h"

#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace shelvix::report {

namespace {

// An output that records which thread made each call, and fails on a chosen page.
class RecordingSink : public PageSink
{
public:
    void begin(int) override { record(QStringLiteral("begin")); }
    void addPage(const Page& page) override
    {
        record(QStringLiteral("page %1").arg(page.number));
        if (page.number == failAt)
            throw platform::WriteError::unableToWrite(QStringLiteral("page.out"));
    }
    void finish() override { record(QStringLiteral("finish")); }
    void cancel() override { record(QStringLiteral("cancel")); }

    int failAt = 0;
    QStringList calls;
    std::vector<std::thread::id> threads;

private:
    void record(const QString& call)
    {
        std::lock_guard lock(m_mutex);
        calls.append(call);
        threads.push_back(std::this_thread::get_id());
    }
    std::mutex m_mutex;
};

// The labels' rows, failing to move past row `failAfter` (a database gone mid-job).
class FailingSource : public ReportDataSource
{
public:
    FailingSource(std::unique_ptr<MemoryDataSource> rows, int failAfter)
        : m_rows(std::move(rows)), m_failAfter(failAfter)
    {
    }
    QList<DataField> fields() const override { return m_rows->fields(); }
    void first() override
    {
        m_row = 0;
        m_rows->first();
    }
    void next() override
    {
        if (++m_row == m_failAfter)
            throw platform::AppError(QStringLiteral("The connection to the server was lost"));
        m_rows->next();
    }
    bool eof() const override { return m_rows->eof(); }
    QString fieldText(int field) const override { return m_rows->fieldText(field); }
    qint64 recordCount() const override { return m_rows->recordCount(); }

private:
    std::unique_ptr<MemoryDataSource> m_rows;
    int m_failAfter;
    int m_row = 0;
};

struct JobCase
{
    const char* name;
    int failAtPage;       // the output fails on this page (0: never)
    int stopAfterPage;    // the progress asks to stop after this page (0: never)
    int sourceFailsAfter; // the rows fail after this many (0: never)
    const char* error;    // what the job throws ("" for none)
    int pages;            // the pages written: exactly, or at most for a job dropped with pages
    bool exactly;         // still waiting (which the writer may or may not have reached)
    const char* ending;   // the output's last call
};

class ReportJob : public ::testing::TestWithParam<JobCase>
{
};

// Five pages of 21 labels: the pages reach the output in order, and the output's pages and its
// ending (finish, or cancel for a job that failed or was stopped) run on one thread of their own
// while the caller lays out the next pages; the caller sees the error, once.
TEST_P(ReportJob, PagesReachTheOutputInOrderOnOneThreadAndEndItOnce)
{
    const JobCase& c = GetParam();
    auto rows = test::LabelRows::source(test::LabelRows::numbered(5 * 21));
    std::unique_ptr<ReportDataSource> source;
    if (c.sourceFailsAfter > 0)
        source = std::make_unique<FailingSource>(std::move(rows), c.sourceFailsAfter);
    else
        source = std::move(rows);
    DBPipeline pipeline;
    pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
    pipeline.setDataSource(source.get());
    RecordingSink sink;
    sink.failAt = c.failAtPage;
    ReportRender::Progress progress;
    if (c.stopAfterPage > 0)
        progress = [&](int done, int) { return done < c.stopAfterPage; };

    QString error;
    try {
        EXPECT_EQ(ReportRender::run(BuiltInLabelLayout::create(), pipeline, sink, progress), 5);
    } catch (const platform::AppError& failure) {
        error = failure.message();
    }

    EXPECT_EQ(error, QString::fromLatin1(c.error));
    ASSERT_FALSE(sink.calls.isEmpty());
    EXPECT_EQ(sink.calls.first(), QStringLiteral("begin"));
    QStringList pages = sink.calls.mid(1, sink.calls.size() - 2);
    if (c.exactly) {
        EXPECT_EQ(pages.size(), c.pages);
    } else {
        EXPECT_LE(pages.size(), c.pages);
    }
    for (int i = 0; i < pages.size(); ++i)
        EXPECT_EQ(pages[i], QStringLiteral("page %1").arg(i + 1));
    EXPECT_EQ(sink.calls.last(), QString::fromLatin1(c.ending));
    EXPECT_EQ(sink.threads.front(), std::this_thread::get_id());
    for (size_t i = 2; i < sink.threads.size(); ++i)
        EXPECT_EQ(sink.threads[i], sink.threads[1])
            << sink.calls[static_cast<int>(i)].toStdString();
    if (sink.threads.size() > 1) {
        EXPECT_NE(sink.threads[1], std::this_thread::get_id());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ReportJob,
    ::testing::Values(
        JobCase{"complete", 0, 0, 0, "", 5, true, "finish"},
        JobCase{"outputFails", 3, 0, 0, "Unable to write to page.out", 3, true, "cancel"},
        JobCase{"stopped", 0, 2, 0, "The job was cancelled after 2 of 5 pages.", 2, false,
                "cancel"},
        // Row 50 is on page 3, laid out after page 1 was handed over.
        JobCase{"rowsFail", 0, 0, 50, "The connection to the server was lost", 1, false, "cancel"}),
    [](const ::testing::TestParamInfo<JobCase>& info) { return std::string(info.param.name); });

} // namespace

} // namespace shelvix::report
