/*
 * Tests what the report sends to printers through a CUPS scheduler that the suite starts once,
 * with a queue that writes PDFs and with raw socket queues. LabelJob builds a job of 22 labels of
 * the built-in layout over rows held in memory, titled after the test and the process id so its
 * PDF and its queue entries can be found. The tests check that a print reaches the PDF queue as
 * two pages, that a printer calibration moves and scales every word, that a file export ignores
 * the calibration, that raw devices send their bytes unchanged and refuse bad port names, and that
 * a cancelled job leaves the queue as it was. When the server does not start, the tests that need
 * it skip with the reason.
 */
#include "platform/errors/AppError.h"
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/job/ReportRender.h"
#include "report/preview/PrintDialog.h"
#include "report/preview/Report.h"
#include "report/printer/PrinterCalibrationFile.h"
#include "support/CupsServer.h"
#include "support/ExternalTool.h"
#include "support/LabelRows.h"
#include "support/LoopbackPrinter.h"
#include "support/PdfWords.h"
#include "support/QtPrinters.h"
#include "support/ScriptedUi.h"
#include "support/TestFiles.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTransform>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// The PDF queue's name. It picks the printer in the dialog, and it is also the key of the
// calibration entry.
constexpr const char* QueueName = test::CupsServer::PdfQueue;

class PrinterOutput : public ::testing::Test
{
protected:
    // Runs once for every test in the suite. If start fails, CUPS_SERVER is left unset and the
    // tests that need the server skip on the reason start leaves in skipReason.
    static void SetUpTestSuite()
    {
        cups = new test::CupsServer;
        if (!cups->start(skipReason))
            return;
        // The print support reads the server when it first talks to CUPS.
        qputenv("CUPS_SERVER", cups->server().toUtf8());
    }
    // Runs even when the server did not start, because SetUpTestSuite always creates cups.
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
        // The process id keeps the files of separate test runs apart. For example,
        // "ShelvixPrintTest" in process 4321 gives the job "ShelvixPrintTest4321".
        explicit LabelJob(const char* title)
            : job(QStringLiteral("%1%2")
                      .arg(QLatin1String(title))
                      .arg(QCoreApplication::applicationPid()))
        {
            pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
            pipeline.setDataSource(source.get());
            ReportLayout layout = BuiltInLabelLayout::create();
            // The job name becomes the print job's title, which is what the PDF queue names its
            // file after.
            layout.page.jobName = job;
            report.setLayout(layout);
            report.setDataPipeline(&pipeline);
            report.setDeviceType(Report::PrinterDevice);
        }

        // Members are built in declaration order before the constructor body runs. That way source
        // exists when the pipeline is given it, and ui exists before the Report that takes its
        // services.
        std::unique_ptr<MemoryDataSource> source =
            test::LabelRows::source(test::LabelRows::numbered(22));
        DBPipeline pipeline;
        QString job;
        test::ScriptedUi ui;
        Report report{ui.services};
    };

    static inline test::CupsServer* cups = nullptr;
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
    // The dialog script checks that the PDF queue is among the printers offered, then picks it.
    ui.modals.onNext([](QDialog& dialog) {
        auto* printer = dialog.findChild<QComboBox*>(QStringLiteral("printer"));
        EXPECT_NE(printer->findText(QString::fromLatin1(QueueName)), -1);
        printer->setCurrentText(QString::fromLatin1(QueueName));
        return QDialog::Accepted;
    });
    report.print();

    // cups-pdf names its file after the job title, in the job user's $HOME/PDF.
    const QString written = test::CupsServer::waitForPdf(job);
    ASSERT_FALSE(written.isEmpty())
        << "no PDF from the queue in " << test::CupsServer::pdfFolder().toStdString();
    bool ok = false;
    const QString info = test::ExternalTool::run(QStringLiteral("pdfinfo"), {written}, &ok);
    // The file is removed before the assertions, so a failed check still leaves nothing behind in
    // the PDF folder.
    QFile::remove(written);
    ASSERT_TRUE(ok);
    // The 22 labels of the built-in layout fill two pages, which pdfinfo reports as "Pages: 2".
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
}

// The words of a PDF, their boxes in millimetres.
QList<test::PdfWord> wordsInMillimetres(const QString& pdf)
{
    QList<test::PdfWord> words = test::pdfWords(pdf);
    // A point is 25.4 mm per inch divided by 72 points per inch, about 0.3528 mm, so a word 72
    // points from the edge lies 25.4 mm from it.
    constexpr double MillimetresPerPoint = 25.4 / 72;
    for (test::PdfWord& word : words)
        word.box = QRectF(word.box.topLeft() * MillimetresPerPoint,
                          word.box.bottomRight() * MillimetresPerPoint);
    return words;
}

TEST_F(PrinterOutput, ACalibratedPrinterMovesAndScalesEveryLabelByItsCalibration)
{
    if (!skipReason.isEmpty())
        GTEST_SKIP() << skipReason.toStdString();
    QTemporaryDir dir;
    // 1.5 mm to the right, 0.8 mm up, and 100.2 % both across and down.
    const PrinterCalibration calibration{1.5, -0.8, 100.2, 100.2};
    PrinterCalibrationFile(dir.filePath("printers.ini"))
        .write(QString::fromLatin1(QueueName), calibration);

    // The same job on the same queue, once without a calibration and once with it.
    auto printed = [&](const char* title, const QString& calibrationFile) {
        LabelJob print(title);
        print.report.setPrinterCalibrationFile(calibrationFile);
        PrintSettings settings;
        settings.printerName = QString::fromLatin1(QueueName);
        print.report.printWith(settings);
        const QString pdf = test::CupsServer::waitForPdf(print.job);
        EXPECT_FALSE(pdf.isEmpty()) << "no PDF from the queue for " << title;
        QList<test::PdfWord> words = wordsInMillimetres(pdf);
        QFile::remove(pdf);
        return words;
    };
    // none.ini is never written, so this job prints with no calibration.
    const QList<test::PdfWord> plain = printed("ShelvixPlain", dir.filePath("none.ini"));
    const QList<test::PdfWord> adjusted = printed("ShelvixAdjusted", dir.filePath("printers.ini"));

    // 22 labels of name, price and barcode digits at least.
    ASSERT_GT(plain.size(), 22 * 3);
    ASSERT_EQ(adjusted.size(), plain.size());
    // The queue's PDF re-encodes the fonts (pdftotext reads their glyphs as symbols, the same in
    // both jobs) and its reading order may differ: each word is found among those of its text.
    const QTransform moved =
        QTransform::fromScale(1.002, 1.002) * QTransform::fromTranslate(1.5, -0.8);
    // 0.05 mm is about a seventh of a point.
    constexpr double Tolerance = 0.05; // millimetres
    for (const test::PdfWord& before : plain) {
        const QRectF expected = moved.mapRect(before.box);
        const test::PdfWord* nearest = nullptr;
        double distance = 0;
        // Texts repeat from label to label and the reading order may differ, so the word taken is
        // the one with the same page and text whose top-left lies nearest the expected spot.
        for (const test::PdfWord& after : adjusted) {
            if (after.page != before.page || after.text != before.text)
                continue;
            const double d = QLineF(after.box.topLeft(), expected.topLeft()).length();
            if (!nearest || d < distance) {
                nearest = &after;
                distance = d;
            }
        }
        ASSERT_NE(nearest, nullptr) << before.text.toStdString();
        const std::string where = QStringLiteral("\"%1\" at %2, %3 mm on page %4")
                                      .arg(before.text)
                                      .arg(before.box.left())
                                      .arg(before.box.top())
                                      .arg(before.page)
                                      .toStdString();
        EXPECT_NEAR(nearest->box.left(), expected.left(), Tolerance) << where;
        EXPECT_NEAR(nearest->box.top(), expected.top(), Tolerance) << where;
        EXPECT_NEAR(nearest->box.right(), expected.right(), Tolerance) << where;
        EXPECT_NEAR(nearest->box.bottom(), expected.bottom(), Tolerance) << where;
    }
}

// The calibration is on disk under the queue's name, yet printToFile sends the output to a file,
// which must come out with the same word boxes to the exact point.
TEST_F(PrinterOutput, AFileExportTakesNoCalibration)
{
    QTemporaryDir dir;
    PrinterCalibrationFile(dir.filePath("printers.ini"))
        .write(QString::fromLatin1(QueueName), PrinterCalibration{-2, 3, 96, 104});
    auto exported = [&](const QString& calibrationFile, const QString& pdf) {
        LabelJob print("ShelvixExport");
        print.report.setPrinterCalibrationFile(calibrationFile);
        PrintSettings settings;
        settings.printerName = QString::fromLatin1(QueueName);
        settings.printToFile = true;
        settings.fileName = dir.filePath(pdf);
        print.report.printWith(settings);
        return test::pdfWords(settings.fileName);
    };
    const QList<test::PdfWord> plain = exported(dir.filePath("none.ini"), "plain.pdf");
    const QList<test::PdfWord> withCalibration =
        exported(dir.filePath("printers.ini"), "calibrated.pdf");
    ASSERT_FALSE(plain.isEmpty());
    ASSERT_EQ(withCalibration.size(), plain.size());
    for (qsizetype i = 0; i < plain.size(); ++i) {
        EXPECT_EQ(withCalibration[i].text, plain[i].text);
        // Exact equality, with no tolerance: the calibration must not touch the export at all.
        EXPECT_EQ(withCalibration[i].box, plain[i].box) << plain[i].text.toStdString();
    }
}

// The dot-matrix text and the thermal printer's labels go to the raw queue their port names, byte
// for byte as the file device writes them; a queue that does not exist, or a name that would be
// an option, is an error, not a silent success.
TEST_F(PrinterOutput, RawDevicesSendTheirFileToTheQueueTheirPortNames)
{
    if (!skipReason.isEmpty())
        GTEST_SKIP() << skipReason.toStdString();
    // One raw queue per device, each with the file extension that device's output gets.
    const struct
    {
        const char* queue;
        const char* extension;
        bool thermal; // the thermal printer's port, else the dot-matrix device's
    } devices[] = {{"ShelvixDotMatrix", "txt", false}, {"ShelvixThermal", "zpl", true}};
    auto source = test::LabelRows::source(test::LabelRows::numbered(22));
    DBPipeline pipeline;
    pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
    pipeline.setDataSource(source.get());
    QTemporaryDir dir;
    for (const auto& device : devices) {
        SCOPED_TRACE(device.queue);
        // Listens on a local port. The raw queue made next forwards each job's bytes to it
        // unchanged.
        test::LoopbackPrinter printer;
        const QString queue = QString::fromLatin1(device.queue);
        ASSERT_TRUE(cups->addRawSocketQueue(queue, printer.port()));
        auto setPort = [&](ExportOptions& options, const QString& port) {
            (device.thermal ? options.zpl.port : options.dotMatrix.port) = port;
        };
        const QString extension = QString::fromLatin1(device.extension);
        const QString plain = dir.filePath(QStringLiteral("plain.") + extension);
        // With no port set, the render gives the bytes the device writes. Rendered again with the
        // queue as the port, those same bytes must reach the loopback printer and also land in the
        // file.
        ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, plain);
        ExportOptions options;
        setPort(options, queue);
        const QString sent = dir.filePath(QStringLiteral("sent.") + extension);
        ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, sent, options);

        const QByteArray bytes = test::TestFiles::read(plain);
        ASSERT_FALSE(bytes.isEmpty());
        if (device.thermal) {
            // Each ZPL label starts with "^XA", so 22 labels give 22.
            EXPECT_EQ(bytes.count("^XA"), 22);
        }
        EXPECT_EQ(printer.received(), bytes);
        EXPECT_EQ(test::TestFiles::read(sent), bytes);

        // A missing queue, a name that starts with a dash and a name with a space each throw
        // instead of succeeding quietly.
        for (const char* port : {"NoSuchQueue", "-h", "a b"}) {
            setPort(options, QString::fromLatin1(port));
            EXPECT_THROW(
                ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, sent, options),
                platform::AppError)
                << port;
        }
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
    // The scripted progress asks to stop after the first page.
    ui.modals.cancelProgressAfter(1);
    // The jobs of the queue so far (the earlier tests' when they share the scheduler).
    auto jobs = [] {
        bool ok = false;
        const QString listed =
            test::ExternalTool::run(QStringLiteral("lpstat"),
                                    {QStringLiteral("-W"), QStringLiteral("all"),
                                     QStringLiteral("-o"), QString::fromLatin1(QueueName)},
                                    &ok);
        EXPECT_TRUE(ok);
        return listed.trimmed();
    };
    const QString before = jobs();
    report.print();

    // A single message tells the user that the job stopped after page 1 of the two pages and that
    // nothing reached the printer.
    ASSERT_EQ(ui.messages.shown().size(), 1u);
    EXPECT_EQ(ui.messages.shown().front().text,
              QStringLiteral("Printing was cancelled after page 1 of 2; nothing was sent to the "
                             "printer."));
    // No job waits in the queue, and none comes out of it.
    QThread::msleep(3000);
    EXPECT_EQ(jobs(), before);
    const QDir out(QDir::homePath() + QStringLiteral("/PDF"));
    // No file starting with the job's title exists in $HOME/PDF, where the PDF queue writes.
    EXPECT_EQ(out.entryList({job + QStringLiteral("*")}, QDir::Files), QStringList());
}

} // namespace

} // namespace shelvix::report
