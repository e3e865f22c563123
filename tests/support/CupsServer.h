#pragma once

#include <QProcess>
#include <QString>
#include <QTemporaryDir>

namespace shelvix::test {

// A private CUPS scheduler on loopback, for tests that print through a real queue. It has one
// queue, PdfQueue, that prints to PDF through cups-pdf, which writes each job into $HOME/PDF of
// the job's user, named after the job's title; more queues can be added, such as a raw one to a
// loopback port. Needs root (cups-pdf runs as root) and the packages cups and
// printer-driver-cups-pdf; start() says why not otherwise, for GTEST_SKIP. Set CUPS_SERVER to
// server() before anything talks to CUPS, so lp and the print support use this scheduler.
class CupsServer
{
public:
    static constexpr const char* PdfQueue = "ShelvixPDF";

    CupsServer() = default;
    ~CupsServer() { stop(); }
    CupsServer(const CupsServer&) = delete;
    CupsServer& operator=(const CupsServer&) = delete;

    bool start(QString& why);
    void stop();

    // A raw queue (no driver) that sends each job's bytes to a loopback port, as a network
    // printer's AppSocket port takes them.
    bool addRawSocketQueue(const QString& name, int port);

    // The PDF that cups-pdf wrote for the job of this title (its name starts with the title),
    // once it is complete; empty when none came within the time.
    static QString waitForPdf(const QString& jobTitle, int timeoutMs = 60000);
    // Where cups-pdf writes the jobs of this process's user.
    static QString pdfFolder();

    QString root() const { return m_dir.path(); }
    // host:port of the scheduler, for CUPS_SERVER and lp -h.
    QString server() const { return m_server; }

private:
    QTemporaryDir m_dir;
    QString m_server;
    QProcess m_cupsd;
};

} // namespace shelvix::test
