/*
 * Stands in for a printer's raw socket port. The constructor binds a loopback port chosen by the
 * kernel and starts serve on its own thread, which accepts one connection and collects its bytes
 * into m_received. received and the destructor join that thread, so m_received is read only after
 * serve has finished. If binding fails, the test records a failure, no thread starts and received
 * returns nothing.
 */
#include "support/LoopbackPrinter.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shelvix::test {

LoopbackPrinter::LoopbackPrinter(qsizetype readBeforeClosing, int timeoutMs)
    : m_limit(readBeforeClosing), m_timeoutMs(timeoutMs)
{
    m_socket = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(m_socket, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
        ::listen(m_socket, 4) != 0 ||
        ::getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        ADD_FAILURE() << "no loopback port for the printer";
        return;
    }
    m_port = ntohs(address.sin_port);
    m_thread = std::thread([this] { serve(); });
}

LoopbackPrinter::~LoopbackPrinter()
{
    if (m_thread.joinable())
        m_thread.join();
    ::close(m_socket);
}

QString LoopbackPrinter::address() const
{
    return QStringLiteral("socket://127.0.0.1:%1").arg(m_port);
}

QByteArray LoopbackPrinter::received()
{
    if (m_thread.joinable())
        m_thread.join();
    return m_received;
}

void LoopbackPrinter::serve()
{
    pollfd waiting{m_socket, POLLIN, 0};
    if (::poll(&waiting, 1, m_timeoutMs) != 1)
        return;
    const int connection = ::accept(m_socket, nullptr, nullptr);
    if (connection < 0)
        return;
    char buffer[65536];
    pollfd more{connection, POLLIN, 0};
    // A negative limit reads until the sender closes or stays silent for the timeout. Otherwise
    // want never asks past the limit: with a limit of 100, the first read asks for 100 bytes and
    // the connection closes once 100 bytes have arrived.
    while (m_limit < 0 || m_received.size() < m_limit) {
        if (::poll(&more, 1, m_timeoutMs) != 1)
            break;
        const qsizetype want = m_limit < 0
                                   ? qsizetype(sizeof buffer)
                                   : qMin<qsizetype>(sizeof buffer, m_limit - m_received.size());
        const ssize_t n = ::read(connection, buffer, static_cast<size_t>(want));
        if (n <= 0)
            break;
        m_received.append(buffer, n);
    }
    ::close(connection);
}

} // namespace shelvix::test
