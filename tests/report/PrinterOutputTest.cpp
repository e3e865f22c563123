#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/job/ReportRender.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/Report.h"
#include "support/ExternalTool.h"
#include "support/LabelRows.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QUrl>
#include <arpa/inet.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace shelvix::report {

namespace {

constexpr const char* QueueName = "ShelvixPDF";

// A private CUPS scheduler on loopback with one queue that prints to PDF through cups-pdf, which
// writes into $HOME/PDF of the job's user. Needs root (cups-pdf runs as root) and the packages
// cups and printer-driver-cups-pdf.
class CupsServer
{
public:
    bool start(QString& why)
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
            if (chown(spool.constData(), 0, lp->gr_gid) == 0)
                chmod(spool.constData(), 0710);
        }
        // The filters run as the lp user and write their temporary files here.
        chmod((root + "/tmp").toLocal8Bit().constData(), 01777);
        writeFile(root + "/cupsd.conf",
                  "Listen " + m_server.toUtf8() +
                      "\nLogLevel warn\nWebInterface No\nBrowsing No\nDefaultAuthType None\n"
                      "<Location />\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Location /admin>\n  Order allow,deny\n  Allow all\n</Location>\n"
                      "<Policy default>\n  <Limit All>\n    Order deny,allow\n  </Limit>\n"
                      "</Policy>\n");
        const QByteArray r = root.toUtf8();
        writeFile(root + "/cups-files.conf",
                  "ServerRoot " + r + "\nRequestRoot " + r + "/spool\nCacheDir " + r +
                      "/cache\nStateDir " + r + "/state\nTempDir " + r + "/tmp\nErrorLog " + r +
                      "/log/error_log\nAccessLog " + r + "/log/access_log\nPageLog " + r +
                      "/log/page_log\nServerKeychain " + r + "/ssl\nSandboxing Relaxed\n");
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
                           QString::fromLatin1(QueueName), QStringLiteral("-E"),
                           QStringLiteral("-v"), QStringLiteral("cups-pdf:/"), QStringLiteral("-P"),
                           ppd});
            lpadmin.waitForFinished(10000);
            if (lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0)
                return true;
            QThread::msleep(200);
        }
        why = QStringLiteral("could not add the PDF queue");
        return false;
    }

    // A raw queue (no driver) that sends each job's bytes to a loopback port, as a network
    // printer's AppSocket port takes them.
    bool addRawSocketQueue(const QString& name, int port)
    {
        QProcess lpadmin;
        lpadmin.start(QStringLiteral("lpadmin"),
                      {QStringLiteral("-h"), m_server, QStringLiteral("-p"), name,
                       QStringLiteral("-E"), QStringLiteral("-v"),
                       QStringLiteral("socket://127.0.0.1:%1").arg(port)});
        lpadmin.waitForFinished(10000);
        return lpadmin.exitStatus() == QProcess::NormalExit && lpadmin.exitCode() == 0;
    }

    QString root() const { return m_dir.path(); }

    void stop()
    {
        if (m_cupsd.state() != QProcess::NotRunning) {
            m_cupsd.terminate();
            if (!m_cupsd.waitForFinished(10000))
                m_cupsd.kill();
        }
    }

    QString server() const { return m_server; }

private:
    // A loopback port that nothing listens on now.
    static int freePort()
    {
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

    static void writeFile(const QString& name, const QByteArray& text)
    {
        QFile file(name);
        file.open(QIODevice::WriteOnly);
        file.write(text);
    }

    QTemporaryDir m_dir;
    QString m_server;
    QProcess m_cupsd;
};

class PrinterOutput : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        cups = new CupsServer;
        if (!cups->start(skipReason))
            return;
        // The print support reads the server when it first talks to CUPS.
        qputenv("CUPS_SERVER", cups->server().toUtf8());
    }
    static void TearDownTestSuite()
    {
        cups->stop();
        delete cups;
        cups = nullptr;
    }

    // A print job of 22 labels of the built-in layout, titled after the test so that its file
    // (cups-pdf names it after the title) and its queue entries are found.
    struct LabelJob
    {
        explicit LabelJob(const char* title)
            : job(QStringLiteral("%1%2")
                      .arg(QLatin1String(title))
                      .arg(QCoreApplication::applicationPid()))
        {
            pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
            pipeline.setDataSource(source.get());
            ReportLayout layout = BuiltInLabelLayout::create();
            layout.page.jobName = job;
            report.setLayout(layout);
            report.setDataPipeline(&pipeline);
            report.setDeviceType(Report::PrinterDevice);
        }

        std::unique_ptr<MemoryDataSource> source =
            test::LabelRows::source(test::LabelRows::numbered(22));
        DBPipeline pipeline;
        QString job;
        test::ScriptedUi ui;
        Report report{ui.services};
    };

    static inline CupsServer* cups = nullptr;
    static inline QString skipReason;
};

TEST_F(PrinterOutput, PrintsEveryPageThroughARealQueue)
{
    if (!skipReason.isEmpty())
        GTEST_SKIP() << skipReason.toStdString();

    LabelJob print("ShelvixPrintTest");
    const QString& job = print.job;
    test::ScriptedUi& ui = print.ui;
    Report& report = print.report;
    report.setAllowPrintToFile(true);
    ui.modals.onNext([](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        EXPECT_NE(printer->findText(QString::fromLatin1(QueueName)), -1);
        printer->setCurrentText(QString::fromLatin1(QueueName));
        return QDialog::Accepted;
    });
    report.print();

    // cups-pdf names its file after the job title, in the job user's $HOME/PDF.
    const QDir out(QDir::homePath() + QStringLiteral("/PDF"));
    QString written;
    QElapsedTimer timer;
    timer.start();
    while (written.isEmpty() && timer.elapsed() < 60000) {
        const QStringList files = out.entryList({job + QStringLiteral("*.pdf")}, QDir::Files);
        if (!files.isEmpty()) {
            QThread::msleep(500); // let cups-pdf finish the file
            written = out.filePath(files.front());
        } else
            QThread::msleep(200);
    }
    ASSERT_FALSE(written.isEmpty()) << "no PDF from the queue in " << out.path().toStdString();
    bool ok = false;
    const QString info = test::ExternalTool::run(QStringLiteral("pdfinfo"), {written}, &ok);
    QFile::remove(written);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
}

// Accepts one connection on a loopback port and reads it to its end.
class RawPrinterPort
{
public:
    RawPrinterPort()
    {
        m_socket = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        if (bind(m_socket, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            listen(m_socket, 4) == 0 &&
            getsockname(m_socket, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            m_port = ntohs(address.sin_port);
    }
    ~RawPrinterPort() { close(m_socket); }
    RawPrinterPort(const RawPrinterPort&) = delete;
    RawPrinterPort& operator=(const RawPrinterPort&) = delete;

    int port() const { return m_port; }

    QByteArray receive(int timeoutMs)
    {
        pollfd wait{m_socket, POLLIN, 0};
        if (poll(&wait, 1, timeoutMs) != 1)
            return {};
        const int connection = accept(m_socket, nullptr, nullptr);
        QByteArray bytes;
        char buffer[65536];
        pollfd more{connection, POLLIN, 0};
        while (poll(&more, 1, timeoutMs) == 1) {
            const ssize_t n = read(connection, buffer, sizeof buffer);
            if (n <= 0)
                break;
            bytes.append(buffer, n);
        }
        close(connection);
        return bytes;
    }

private:
    int m_socket = -1;
    int m_port = 0;
};

TEST_F(PrinterOutput, DotMatrixTextGoesRawToTheQueueItsPortNames)
{
    if (!skipReason.isEmpty())
        GTEST_SKIP() << skipReason.toStdString();
    RawPrinterPort printer;
    ASSERT_TRUE(cups->addRawSocketQueue(QStringLiteral("ShelvixDotMatrix"), printer.port()));

    auto source = test::LabelRows::source(test::LabelRows::numbered(22));
    DBPipeline pipeline;
    pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
    pipeline.setDataSource(source.get());
    QTemporaryDir dir;
    const QString plain = dir.filePath(QStringLiteral("plain.txt"));
    ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, plain);
    ExportOptions options;
    options.dotMatrix.port = QStringLiteral("ShelvixDotMatrix");
    const QString sent = dir.filePath(QStringLiteral("sent.txt"));
    ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, sent, options);

    // The job arrives byte for byte as the file device writes it.
    const QByteArray bytes = test::TestFiles::read(plain);
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(printer.receive(60000), bytes);
    EXPECT_EQ(test::TestFiles::read(sent), bytes);

    // A queue that does not exist, or a name that would be an option, is an error, not a
    // silent success.
    for (const char* port : {"NoSuchQueue", "-h", "a b"}) {
        options.dotMatrix.port = QString::fromLatin1(port);
        EXPECT_THROW(ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, sent, options),
                     platform::AppError)
            << port;
    }
}

TEST_F(PrinterOutput, ACancelledJobSendsNothingToTheQueue)
{
    if (!skipReason.isEmpty())
        GTEST_SKIP() << skipReason.toStdString();

    LabelJob print("ShelvixCancelTest");
    const QString& job = print.job;
    test::ScriptedUi& ui = print.ui;
    Report& report = print.report;
    ui.modals.onNext([](QDialog& dialog) {
        dialog.findChild<QComboBox*>(QStringLiteral("printer"))
            ->setCurrentText(QString::fromLatin1(QueueName));
        return QDialog::Accepted;
    });
    ui.modals.cancelProgressAfter(1);
    report.print();

    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown().front().text,
              QStringLiteral("Printing was cancelled after page 1 of 2; nothing was sent to the "
                             "printer."));
    // No job waits in the queue, and none comes out of it.
    QThread::msleep(3000);
    bool ok = false;
    const QString queued =
        test::ExternalTool::run(QStringLiteral("lpstat"),
                                {QStringLiteral("-W"), QStringLiteral("all"), QStringLiteral("-o"),
                                 QString::fromLatin1(QueueName)},
                                &ok);
    EXPECT_TRUE(ok);
    EXPECT_EQ(queued.trimmed(), QString()) << queued.toStdString();
    const QDir out(QDir::homePath() + QStringLiteral("/PDF"));
    EXPECT_EQ(out.entryList({job + QStringLiteral("*")}, QDir::Files), QStringList());
}

} // namespace

} // namespace shelvix::report
