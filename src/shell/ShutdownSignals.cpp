/*
 * Turns termination signals into a call in the event loop through a pipe. The signal handler
 * writes one byte to the write end. A socket notifier on the read end calls drain, which empties
 * the pipe and runs the callback. holdRequests blocks the signals; the constructor installs the
 * handler and then unblocks them, so a signal held back is delivered to the handler. The pipe is
 * one file-scope pair, so only one instance may exist at a time.
 */
#include "shell/ShutdownSignals.h"

#include <QSocketNotifier>
#include <csignal>
#include <fcntl.h>
#include <pthread.h>
#include <unistd.h>

namespace shelvix {

namespace {

int g_pipe[2] = {-1, -1};

constexpr int Requests[] = {SIGTERM, SIGINT, SIGHUP};

sigset_t requestSet()
{
    sigset_t set;
    sigemptyset(&set);
    for (int signal : Requests)
        sigaddset(&set, signal);
    return set;
}

// Does nothing but write, which may be done inside a signal handler. The write end is
// non-blocking, so a full pipe drops the byte and never blocks.
void onSignal(int)
{
    const char byte = 1;
    [[maybe_unused]] const auto written = ::write(g_pipe[1], &byte, 1);
}

} // namespace

void ShutdownSignals::holdRequests()
{
    const sigset_t set = requestSet();
    ::pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

ShutdownSignals::ShutdownSignals(std::function<void()> onRequest, QObject* parent)
    : QObject(parent), m_onRequest(std::move(onRequest))
{
    // If the pipe cannot be made, no handler is installed and the signals keep their default
    // action once unblocked.
    if (::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) == 0) {
        m_notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, this);
        connect(m_notifier, &QSocketNotifier::activated, this, &ShutdownSignals::drain);

        struct sigaction action
        {
        };
        action.sa_handler = onSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART makes system calls cut off by the signal resume on their own.
        action.sa_flags = SA_RESTART;
        for (int signal : Requests)
            ::sigaction(signal, &action, nullptr);
    }
    // A request held back arrives now, at the handler (or, without a pipe, as it would have).
    const sigset_t set = requestSet();
    ::pthread_sigmask(SIG_UNBLOCK, &set, nullptr);
}

ShutdownSignals::~ShutdownSignals()
{
    // The default action comes back before the pipe closes, so a later signal is not sent to a
    // closed descriptor.
    for (int signal : Requests)
        std::signal(signal, SIG_DFL);
    for (int& fd : g_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void ShutdownSignals::drain()
{
    char buffer[16];
    // Reads until the non-blocking pipe is empty, so several signals before one wake-up give one
    // callback.
    while (::read(g_pipe[0], buffer, sizeof buffer) > 0) {
    }
    if (m_onRequest)
        m_onRequest();
}

} // namespace shelvix
