#pragma once

#include "report/layout/Page.h"

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>

namespace shelvix::report {

class PageSink;

// Hands a job's pages to its output on a thread of its own, so that the job lays out the next
// pages while the output draws, encodes and writes the one before: the two halves of a job run on
// two cores. Pages are written in the order they are added, at most `depth` wait, and each must
// own what it draws (a snapshot), since the job goes on filling its own picture store.
//
// The output is begun by the caller; its pages and its finish or cancel all run on the writer's
// thread. Fonts belong to the thread that drew with them and die with it, so an output lets go
// of every font it drew with by the end of its finish or cancel.
class PageWriter
{
public:
    explicit PageWriter(PageSink& sink, std::size_t depth = 2);
    PageWriter(const PageWriter&) = delete;
    PageWriter& operator=(const PageWriter&) = delete;
    // Drops the output (as drop()) unless finish() ran.
    ~PageWriter();

    // Queues a page, waiting while `depth` pages wait. Throws what the output threw for an
    // earlier page; the output was dropped then, and no more pages are taken.
    void add(Page page);
    // Writes the pages still waiting and completes the output; throws what it threw.
    void finish();
    // Drops the pages still waiting and the output (a stopped job), once the page being written
    // is done.
    void drop();

private:
    enum class Ending
    {
        None,
        Finish,
        Drop
    };

    void writeLoop();
    void end(Ending ending);
    void cancelOutput() noexcept;

    PageSink& m_sink;
    const std::size_t m_depth;
    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::deque<Page> m_waiting;
    Ending m_ending = Ending::None;
    bool m_failed = false;
    std::exception_ptr m_error; // what the output threw, until it is thrown here
    std::thread m_thread;
};

} // namespace shelvix::report
