#pragma once

#include <QObject>
#include <functional>

class QSocketNotifier;

namespace shelvix {

// Turns the system's requests to end the program (SIGTERM, SIGINT, SIGHUP: a logout, a shutdown,
// Ctrl+C in a terminal) into an orderly close of the main window, so that the label table and the
// database connection are closed and the single-instance lock is released last, as on a normal
// close. The signal handler only writes a byte to a pipe; the close runs in the event loop.
class ShutdownSignals : public QObject
{
    Q_OBJECT
public:
    // Holds the requests back (they stay pending) until a ShutdownSignals exists to take them:
    // called first thing, so that a request during start-up still ends the program in order.
    static void holdRequests();

    // Takes the requests, those held back since holdRequests() included.
    explicit ShutdownSignals(std::function<void()> onRequest, QObject* parent = nullptr);
    ~ShutdownSignals() override;

private:
    void drain();

    std::function<void()> m_onRequest;
    QSocketNotifier* m_notifier = nullptr;
};

} // namespace shelvix
