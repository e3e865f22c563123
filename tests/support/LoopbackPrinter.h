#pragma once

#include <QByteArray>
#include <QString>
#include <thread>

namespace shelvix::test {

// A network printer's raw port on loopback: takes one connection and keeps what it reads until
// the sender closes, or reads only its first bytes and closes, as a printer that fails
// mid-job. Gives up after the timeout when nobody connects or the sender stops sending.
class LoopbackPrinter
{
public:
    explicit LoopbackPrinter(qsizetype readBeforeClosing = -1, int timeoutMs = 60000);
    ~LoopbackPrinter();
    LoopbackPrinter(const LoopbackPrinter&) = delete;
    LoopbackPrinter& operator=(const LoopbackPrinter&) = delete;

    int port() const { return m_port; }
    // The port as a printer address: socket://127.0.0.1:PORT.
    QString address() const;
    // Waits for the job to end and returns its bytes.
    QByteArray received();

private:
    void serve();

    qsizetype m_limit;
    int m_timeoutMs;
    int m_socket = -1;
    int m_port = 0;
    std::thread m_thread;
    QByteArray m_received;
};

} // namespace shelvix::test
