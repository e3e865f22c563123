#include "report/devices/RawPrinterPort.h"

#include "platform/errors/AppError.h"

#include <QRegularExpression>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace shelvix::report {

namespace RawPrinterPort {

namespace {

// Owns a descriptor and closes it when destroyed; it cannot be copied, so the descriptor is closed
// exactly once.
class Socket
{
public:
    explicit Socket(int fd) : m_fd(fd) {}
    ~Socket()
    {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Socket(const Socket&) = delete;
    Socket& operator=(const Socket&) = delete;
    int fd() const { return m_fd; }

private:
    int m_fd;
};

QString describe(const Address& address)
{
    // A host containing ':' is an IPv6 address and is bracketed, as in "[fe80::1]:9100", so the
    // port stays readable.
    return address.host.contains(QLatin1Char(':'))
               ? QStringLiteral("[%1]:%2").arg(address.host).arg(address.port)
               : QStringLiteral("%1:%2").arg(address.host).arg(address.port);
}

[[noreturn]] void fail(const Address& address, const QString& why)
{
    throw platform::AppError(
        QStringLiteral("Unable to print to the printer at %1: %2").arg(describe(address), why));
}

QString systemError(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Waits until the socket is ready for the events; false on timeout.
bool waitFor(int fd, short events, std::chrono::milliseconds timeout)
{
    pollfd p{fd, events, 0};
    for (;;) {
        const int ready = ::poll(&p, 1, static_cast<int>(timeout.count()));
        // A signal restarts the wait with the full timeout; any other poll error counts as not
        // ready.
        if (ready < 0 && errno == EINTR)
            continue;
        return ready > 0;
    }
}

int connectTo(const Address& address, std::chrono::milliseconds timeout)
{
    addrinfo hints{};
    // Asks for both IPv4 and IPv6 results, TCP only.
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray host = address.host.toLatin1();
    const QByteArray service = QByteArray::number(address.port);
    if (const int error = ::getaddrinfo(host.constData(), service.constData(), &hints, &found))
        fail(address, QString::fromLocal8Bit(::gai_strerror(error)));
    QString lastError = QStringLiteral("no address");
    for (addrinfo* a = found; a; a = a->ai_next) {
        // The socket is non-blocking so that connect can be bounded by the timeout; close-on-exec
        // keeps the descriptor out of child processes.
        const int fd =
            ::socket(a->ai_family, a->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, a->ai_protocol);
        if (fd < 0) {
            lastError = systemError(errno);
            continue;
        }
        // Each address gets the full timeout. Becoming writable after EINPROGRESS only means the
        // attempt has ended; SO_ERROR tells whether it connected.
        if (::connect(fd, a->ai_addr, a->ai_addrlen) == 0 ||
            (errno == EINPROGRESS && waitFor(fd, POLLOUT, timeout))) {
            int error = 0;
            socklen_t length = sizeof error;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length);
            if (error == 0) {
                ::freeaddrinfo(found);
                // The descriptor stays non-blocking, so send must handle EAGAIN.
                return fd;
            }
            lastError = systemError(error);
        } else {
            // EINPROGRESS here means the wait timed out.
            lastError = errno == EINPROGRESS ? QStringLiteral("the printer does not answer")
                                             : systemError(errno);
        }
        ::close(fd);
    }
    ::freeaddrinfo(found);
    // Every address failed: this reports the error of the last one tried, or "no address" when
    // none was returned.
    fail(address, lastError);
}

} // namespace

std::optional<Address> parse(const QString& port)
{
    // The host is either a name that starts with a letter or digit, up to 253 characters, or 2 to
    // 45 hex digits, ':' and '.' in brackets. An optional port of up to five digits and an
    // optional '/' may follow.
    static const QRegularExpression pattern(
        QStringLiteral(
            "^socket://(?:([A-Za-z0-9](?:[A-Za-z0-9.-]{0,252}))|\\[([0-9A-Fa-f:.]{2,45})\\])"
            "(?::([0-9]{1,5}))?/?$"),
        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = pattern.match(port.trimmed());
    if (!match.hasMatch())
        return std::nullopt;
    Address address;
    address.host = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    if (!match.captured(3).isEmpty()) {
        const int number = match.captured(3).toInt();
        // Five digits can exceed the range, so ":0" and ":70000" are rejected rather than wrapped.
        if (number < 1 || number > 65535)
            return std::nullopt;
        address.port = static_cast<quint16>(number);
    }
    return address;
}

bool isAddress(const QString& port)
{
    return parse(port).has_value();
}

void send(const Address& address, const QByteArray& job, std::chrono::milliseconds timeout)
{
    const Socket socket(connectTo(address, timeout));
    const int fd = socket.fd();
    qsizetype sent = 0;
    while (sent < job.size()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // SIGPIPE.
        const ssize_t n = ::send(fd, job.constData() + sent, static_cast<size_t>(job.size() - sent),
                                 MSG_NOSIGNAL);
        if (n > 0) {
            sent += n;
            continue;
        }
        if (n < 0 && errno == EINTR)
            continue;
        // The send buffer is full: wait up to the timeout for room, or fail with the count of
        // bytes sent.
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            if (!waitFor(fd, POLLOUT, timeout))
                fail(address, QStringLiteral("the printer stopped taking the job after %1 of %2 "
                                             "bytes")
                                  .arg(sent)
                                  .arg(job.size()));
            continue;
        }
        fail(address, QStringLiteral("the connection closed after %1 of %2 bytes (%3)")
                          .arg(sent)
                          .arg(job.size())
                          .arg(systemError(errno)));
    }
    // The whole job is written: close our side and wait for the printer to close its own. A
    // printer that closed before reading everything resets the connection instead.
    ::shutdown(fd, SHUT_WR);
    char buffer[256];
    // The close wait is at most 3 s and restarts after each answer, so a printer that keeps
    // sending status keeps this loop reading.
    const std::chrono::milliseconds closeWait = qMin(timeout, std::chrono::milliseconds(3000));
    for (;;) {
        if (!waitFor(fd, POLLIN, closeWait))
            return; // still open and silent: it has what we sent
        const ssize_t n = ::recv(fd, buffer, sizeof buffer, 0);
        // recv returning 0 means the printer closed its side after taking the job.
        if (n == 0)
            return;
        if (n > 0 || errno == EINTR || errno == EAGAIN)
            continue; // a status answer; read on until it closes
        // A recv error after the half-close, such as a reset, means the printer did not read every
        // byte.
        fail(address, QStringLiteral("the printer closed the connection before it had the whole "
                                     "job (%1)")
                          .arg(systemError(errno)));
    }
}

} // namespace RawPrinterPort

} // namespace shelvix::report
