/*
 * A bounded queue between two threads. add() on the job's thread pushes pages into m_waiting under
 * m_mutex, and writeLoop() on m_thread pops them and passes each to the sink. m_changed wakes both
 * sides on every change. end() sets m_ending, which makes the loop either finish the sink once the
 * queue drains or cancel it at once. An output failure is stored in m_error, sets m_failed and
 * empties the queue, and the next add() or finish() rethrows it.
 */
#include "report/job/PageWriter.h"

#include "report/devices/PageSink.h"

#include <utility>

namespace shelvix::report {

PageWriter::PageWriter(PageSink& sink, std::size_t depth)
    : m_sink(sink), m_depth(depth > 0 ? depth : 1), m_thread([this] { writeLoop(); })
{
}

PageWriter::~PageWriter()
{
    end(Ending::Drop);
}

void PageWriter::add(Page page)
{
    std::unique_lock lock(m_mutex);
    // fail() notifies, so a failure also releases a producer waiting for room.
    m_changed.wait(lock, [this] { return m_waiting.size() < m_depth || m_failed; });
    if (m_failed) {
        if (m_error)
            std::rethrow_exception(std::exchange(m_error, nullptr));
        return; // already thrown: the caller is unwinding
    }
    m_waiting.push_back(std::move(page));
    lock.unlock();
    m_changed.notify_all();
}

void PageWriter::finish()
{
    end(Ending::Finish);
    std::lock_guard lock(m_mutex);
    if (m_error)
        std::rethrow_exception(std::exchange(m_error, nullptr));
}

void PageWriter::drop()
{
    end(Ending::Drop);
}

void PageWriter::end(Ending ending)
{
    // Once joined, the thread is no longer joinable, so the destructor's end() after finish() or
    // drop() returns at once.
    if (!m_thread.joinable())
        return;
    {
        std::lock_guard lock(m_mutex);
        m_ending = ending;
        // The queue is cleared under the lock, so the loop writes no more pages. A page already
        // inside addPage still completes.
        if (ending == Ending::Drop)
            m_waiting.clear();
    }
    m_changed.notify_all();
    m_thread.join();
}

void PageWriter::cancelOutput() noexcept
{
    try {
        m_sink.cancel();
    } catch (...) { // nothing is left to drop
    }
}

void PageWriter::writeLoop()
{
    auto fail = [this] {
        {
            std::lock_guard lock(m_mutex);
            m_error = std::current_exception();
            m_failed = true;
            m_waiting.clear();
        }
        m_changed.notify_all();
    };
    for (;;) {
        Page page;
        {
            std::unique_lock lock(m_mutex);
            // Drop is tested before the queue, so it wins even while pages wait.
            m_changed.wait(lock, [this] { return !m_waiting.empty() || m_ending != Ending::None; });
            if (m_ending == Ending::Drop) {
                lock.unlock();
                cancelOutput();
                return;
            }
            // The sink is finished only when Finish meets an empty queue, so every queued page is
            // written first.
            if (m_waiting.empty()) {
                lock.unlock();
                try {
                    m_sink.finish();
                } catch (...) {
                    fail();
                    cancelOutput();
                }
                return;
            }
            page = std::move(m_waiting.front());
            m_waiting.pop_front();
        }
        // Popping freed a slot, and this wakes an add() waiting for room.
        m_changed.notify_all();
        try {
            m_sink.addPage(page);
        } catch (...) {
            fail();
            cancelOutput();
            return;
        }
    }
}

} // namespace shelvix::report
