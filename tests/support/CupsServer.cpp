/*
 * Runs a private CUPS scheduler from a temporary directory for print tests and adds queues to it
 * with lpadmin. start checks for root and the needed files, picks a free loopback port, lays out
 * the folders and their permissions, and writes both configuration files. It then runs cupsd in
 * the foreground as a child process and retries adding the PDF queue until the scheduler answers.
 * addRawSocketQueue talks to m_server, so it needs a successful start first. stop, which the
 * destructor also runs, ends cupsd, and waitForPdf polls the output folder of cups-pdf.
 */
#include "support/CupsServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QThread>
#include <arpa/inet.h>
#include <grp.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shelvix::test {

namespace {

// A loopback port that nothing listens on now.
int freePort()
{
    // Binding to port 0 lets the kernel choose a free port, which getsockname then reports; the
    // function returns 0 when either call fails.
    const int s = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    const bool bound = bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
                       getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) == 0;
    close(s);
    return bound ? ntohs(address.sin_port) : 0;
}

void writeFile(const QString& name, const QByteArray& text)
{
    QFile file(name);
    file.open(QIODevice::WriteOnly);
    file.write(text);
}

} // namespace

bool CupsServer::start(QString& why)
{
    const QString ppd = QStringLiteral("/usr/share/ppd/cups-pdf/CUPS-PDF_opt.ppd");
    if (geteuid() != 0) {
        why = QStringLiteral("needs root for the cups-pdf backend");
        return false;
    }
    if (!QFileInfo::exists(QStringLiteral("/usr/sbin/cupsd")) || !QFileInfo::exists(ppd)) {
        why = QStringLiteral("needs the packages cups and printer-driver-cups-pdf");
        return false;
    }
    m_server = QStringLiteral("127.0.0.1:%1").arg(freePort());

    const QString root = m_dir.path();
    // Mode 0755 on the root lets the lp user, which the jobs run as, enter it to reach the spool
    // and tmp folders.
    QFile::setPermissions(root, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                    QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                    QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                    QFileDevice::ExeOther);
    for (const char* sub : {"spool", "cache", "state", "log", "tmp", "ppd", "ssl"}) {
        QDir(root).mkpath(QString::fromLatin1(sub));
        chmod((root + "/" + sub).toLocal8Bit().constData(), 0755);
    }
    // Jobs run as the lp user and read the documents the scheduler spools, as in a system
    // installation.
    if (const group* lp = getgrnam("lp")) {
        const QByteArray spool = (root + "/spool").toLocal8Bit();
        // The spool becomes owned by root with group lp and mode 0710, so lp can reach spooled
        // files by name but cannot list the folder. If chown fails, the spool keeps mode 0755.
        if (chown(spool.constData(), 0, lp->gr_gid) == 0)
            chmod(spool.constData(), 0710);
    }
    // The filters run as the lp user and write their temporary files here.
    chmod((root + "/tmp").toLocal8Bit().constData(), 01777);
    // The scheduler listens only on the chosen loopback address, and its locations and default
    // policy let every request through without authentication.
    writeFile(root + "/cupsd.conf",
              "Listen " + m_server.toUtf8() +
                  "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                  "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                  "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                  "</Policy>\n");
    const QByteArray r = root.toUtf8();
    // Puts the scheduler's spool, cache, state, temporary files, logs and keys under root.
    writeFile(root + "/cups-files.conf",
              "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nCacheDir " + r +
                  "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nErrorLog " + r +
                  "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r +
                  "/log/page_log\nServerKeychain " + r + "/ssl\nSandboxing Relaxed\n");
    // -f keeps cupsd in the foreground, so it stays this QProcess's child and stop can terminate
    // it.
    m_cupsd.start(QStringLiteral("/usr/sbin/cupsd"),
                  {QStringLiteral("-f"), QStringLiteral("-c"), root + "/cupsd.conf",
                   QStringLiteral("-s"), root + "/cups-files.conf"});
    if (!m_cupsd.waitForStarted(10000)) {
        why = QStringLiteral("cupsd did not start");
        return false;
    }
    // lpadmin retries until the scheduler listens.
    for (int attempt = 0; attempt < 50; ++attempt) {
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"),
                      {QStringLiteral("-h"), m_server, QStringLiteral("-p"),
                       QString::fromLatin1(PdfQueue), QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("cups-pdf:/"), QStringLiteral("-P"), ppd,
                       // Finer than the default 300 dpi, so what is printed keeps its
                       // positions to a hundredth of a millimetre.
                       QStringLiteral("-o"), QStringLiteral("Resolution=1200dpi")});
        lpadmin.waitForFinished(10000);
        if (lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0)
            return true;
        QThread::msleep(200);
    }
    why = QStringLiteral("could not add the PDF queue");
    return false;
}

bool CupsServer::addRawSocketQueue(const QString& name, int port)
{
    QProcess lpadmin;
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-h"), m_server, QStringLiteral("-p"), name, QStringLiteral("-E"),
                   QStringLiteral("-v"), QStringLiteral("socket://127.0.0.1:%1").arg(port)});
    lpadmin.waitForFinished(10000);
    return lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0;
}

void CupsServer::stop()
{
    // The state check lets stop run twice, once from a test and again from the destructor. kill
    // follows when cupsd has not ended within 10 s of terminate.
    if (m_cupsd.state() != QProcess::NotRunning) {
        m_cupsd.terminate();
        if (!m_cupsd.waitForFinished(10000))
            m_cupsd.kill();
    }
}

QString CupsServer::pdfFolder()
{
    return QDir::homePath() + QStringLiteral("/PDF");
}

QString CupsServer::waitForPdf(const QString& jobTitle, int timeoutMs)
{
    const QDir out(pdfFolder());
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < timeoutMs) {
        // Matches files whose names start with the title. Wildcard characters in the title act as
        // wildcards, and a title that is the start of another job's title can match that job's
        // PDF.
        const QStringList files = out.entryList({jobTitle + QStringLiteral("*.pdf")}, QDir::Files);
        if (!files.isEmpty()) {
            QThread::msleep(500); // let cups-pdf finish the file
            return out.filePath(files.front());
        }
        QThread::msleep(200);
    }
    return QString();
}

} // namespace shelvix::test
