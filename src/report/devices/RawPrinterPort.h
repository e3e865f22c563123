#pragma once

#include <QByteArray>
#include <QString>
#include <chrono>
#include <optional>

namespace shelvix::report {

// A network printer's raw port (socket://HOST:PORT, as the print service writes it; the port
// 9100 of label printers). A job is one connection: the bytes are written, the sending side is
// closed, and the job counts as printed only when the printer has taken every byte and closed
// its side or stayed silent. A refused connection, a printer that stops answering or one that
// closes before it has read the whole job is an error naming the printer.
namespace RawPrinterPort {

struct Address
{
    QString host;
    quint16 port = 9100;
};

// The address a port setting names: "socket://HOST:PORT" or "socket://HOST" (port 9100). The
// host is a name of letters, digits, '-' and '.', or an IPv4 or bracketed IPv6 address; the
// port 1..65535. Anything else is nothing.
std::optional<Address> parse(const QString& port);
bool isAddress(const QString& port);

// Sends the job; throws AppError on any failure. timeout: for the connection and for each wait
// on the printer.
void send(const Address& address, const QByteArray& job,
          std::chrono::milliseconds timeout = std::chrono::seconds(10));

} // namespace RawPrinterPort

} // namespace shelvix::report
