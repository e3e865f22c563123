/*
 * Renders the built-in label sheet to PDF and checks it with command-line PDF tools. The checks
 * cover page count and size, embedded fonts, where each label's words land, the order names read
 * in, and which barcodes decode. The fixture renders once per test from 22 numbered labels, two of
 * which have scan codes that are not valid 13-digit codes. It keeps source and pipeline as members
 * so they outlive the render. A separate test drives PdfDevice directly with pages of mixed sizes.
 */
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/devices/PdfDevice.h"
#include "report/job/ReportRender.h"
#include "support/ExternalTool.h"
#include "support/LabelRows.h"
#include "support/PdfWords.h"
#include "support/QtPrinters.h"

#include <QDir>
#include <QRectF>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>
#include <tuple>

namespace shelvix::report {

namespace {

// 72 points an inch over 25.4 mm an inch.
constexpr double PointsPerMm = 72.0 / 25.4;

using Word = test::PdfWord;

// The label's box on its page, in points.
QRectF labelBox(int slot)
{
    // Returns points, not millimetres. Slot 4 starts 72.116 mm ≈ 204.4 points across and 43.127 mm
    // ≈ 122.2 points down.
    const double columns[] = {6.35, 72.116, 137.882};
    const int row = slot / 3;
    return QRectF(columns[slot % 3] * PointsPerMm, (6.35 + row * 36.777) * PointsPerMm,
                  65.766 * PointsPerMm, 36.777 * PointsPerMm);
}

class PdfOutput : public ::testing::Test
{
protected:
    void SetUp() override
    {
        labels = test::LabelRows::numbered(22);
        for (int i = 0; i < labels.size(); ++i) {
            labels[i].name = QStringLiteral("NAME%1").arg(i + 1, 2, 10, QLatin1Char('0'));
            labels[i].dollars = QString::number(100 + i + 1);
        }
        // Label 5: a wrong check digit; label 6: twelve digits.
        QString& wrong = labels[4].scanCode;
        // Adding 3 modulo 10 always changes the digit, so label 5's check digit is wrong; label 6
        // loses its last digit.
        wrong = wrong.left(12) + QString::number((wrong.right(1).toInt() + 3) % 10);
        labels[5].scanCode = labels[5].scanCode.left(12);

        // The pipeline gets only source.get(), so source is a fixture member that lives as long as
        // the pipeline.
        source = test::LabelRows::source(labels);
        pipeline.setDeclaredFields(BuiltInLabelLayout::declaredFields());
        pipeline.setDataSource(source.get());
        pdf = dir.filePath(QStringLiteral("labels.pdf"));
        ReportRender::toFile(BuiltInLabelLayout::create(), pipeline, pdf);
    }

    QTemporaryDir dir;
    QList<test::LabelRows::Label> labels;
    std::unique_ptr<MemoryDataSource> source;
    DBPipeline pipeline;
    QString pdf;
};

// Each page keeps its own size the way it is laid out, on standard and custom paper, upright
// or across, also after a page of another size.
TEST(PdfPageSizes, EachPageIsTheSizeItWasLaidOutAt)
{
    // Expected sizes in points as pdfinfo prints them: 100 mm is 283.46 points and 60 mm is
    // 170.08. The last page repeats a size after a different one.
    const struct
    {
        int width, height; // millimetres
        const char* points;
    } pages[] = {{210, 297, "595(\\.\\d+)? x 84[12]"},
                 {297, 210, "84[12](\\.\\d+)? x 595"},
                 {100, 60, "283(\\.\\d+)? x 170"},
                 {60, 100, "170(\\.\\d+)? x 283"},
                 {100, 60, "283(\\.\\d+)? x 170"}};
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("sizes.pdf"));
    PdfDevice device(pdf, QStringLiteral("Sizes"));
    // begin takes the page count before any page is added, and finish completes the file before
    // pdfinfo reads it.
    device.begin(5);
    for (const auto& size : pages) {
        Page page;
        // Page sizes are in micrometres, so millimetres are multiplied by 1000.
        page.width = size.width * 1000;
        page.height = size.height * 1000;
        device.addPage(page);
    }
    device.finish();
    bool ok = false;
    // -f and -l make pdfinfo print one size line per page from 1 to 5, which the loop matches by
    // page number.
    const QString info = test::ExternalTool::run(
        QStringLiteral("pdfinfo"),
        {QStringLiteral("-f"), QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("5"), pdf},
        &ok);
    ASSERT_TRUE(ok);
    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Page\\s+%1 size:\\s+%2")
                                                         .arg(i + 1)
                                                         .arg(QLatin1String(pages[i].points)))))
            << "page " << i + 1 << "\n"
            << info.toStdString();
}

TEST_F(PdfOutput, HasTwoA4PagesWithEmbeddedFonts)
{
    bool ok = false;
    const QString info = test::ExternalTool::run(QStringLiteral("pdfinfo"), {pdf}, &ok);
    ASSERT_TRUE(ok);
    EXPECT_TRUE(info.contains(QRegularExpression(QStringLiteral("Pages:\\s+2\\n"))))
        << info.toStdString();
    EXPECT_TRUE(
        info.contains(QRegularExpression(QStringLiteral("Page size:\\s+595(\\.\\d+)? x 84[12]"))))
        << info.toStdString();

    // pdffonts prints two header lines before one line per font, hence mid(2).
    const QStringList fonts = test::ExternalTool::run(QStringLiteral("pdffonts"), {pdf}, &ok)
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
                                  .mid(2);
    ASSERT_TRUE(ok);
    ASSERT_FALSE(fonts.isEmpty());
    for (const QString& font : fonts)
        EXPECT_TRUE(font.contains(QRegularExpression(
            QStringLiteral("Identity-H\\s+yes\\s+(yes|no)\\s+(yes|no)\\s+\\d+\\s+\\d+$"))))
            << "not embedded: " << font.toStdString();
}

TEST_F(PdfOutput, EachLabelsTextsLieInItsBoxInReadingOrder)
{
    const QList<Word> all = test::pdfWords(pdf);
    // Finds a text's only word. A second match fails the test, and the last match is returned.
    auto findWord = [&](const QString& text) -> const Word* {
        const Word* found = nullptr;
        for (const Word& w : all)
            if (w.text == text) {
                EXPECT_EQ(found, nullptr) << "twice: " << text.toStdString();
                found = &w;
            }
        return found;
    };
    for (int i = 0; i < labels.size(); ++i) {
        // Labels 1 to 21 are on page 1 and label 22 on page 2.
        const int page = i < 21 ? 1 : 2;
        const QRectF box = labelBox(i % 21);
        for (const QString& text :
             {labels[i].name, labels[i].scanCode, labels[i].dollars, labels[i].cents}) {
            const Word* w = findWord(text);
            ASSERT_NE(w, nullptr) << "missing " << text.toStdString();
            EXPECT_EQ(w->page, page) << text.toStdString();
            EXPECT_TRUE(box.adjusted(-0.5, -0.5, 0.5, 0.5).contains(w->box))
                << text.toStdString() << " outside label " << i + 1;
        }
    }
    // Names read left to right, then down; the 22nd stands alone on page 2 in the left column.
    QList<Word> names;
    for (const Word& w : all)
        if (w.text.startsWith(QLatin1String("NAME")))
            names.append(w);
    // Rounds a word's top to its band row: a name 45 mm down gives (45 - 6.35) / 36.777 ≈ 1.05, so
    // row 1. Any offset under half a band row rounds away.
    auto row = [](const Word& w) { return qRound((w.box.top() / PointsPerMm - 6.35) / 36.777); };
    std::sort(names.begin(), names.end(), [&](const Word& a, const Word& b) {
        // Sorting by page, band row, then left edge gives reading order, which must match the
        // labels' order.
        return std::tuple(a.page, row(a), a.box.left()) < std::tuple(b.page, row(b), b.box.left());
    });
    QStringList order;
    for (const Word& w : names)
        order.append(w.text);
    QStringList expected;
    for (const test::LabelRows::Label& label : labels)
        expected.append(label.name);
    EXPECT_EQ(order, expected);
    int onSecondPage = 0;
    for (const Word& w : all)
        if (w.page == 2 && w.text.startsWith(QLatin1String("NAME")))
            ++onSecondPage;
    EXPECT_EQ(onSecondPage, 1);
}

TEST_F(PdfOutput, BarcodesDecodeAt300Dpi)
{
    bool ok = false;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // Only page 1 is rasterised, so one PNG results, showing labels 1 to 21.
    test::ExternalTool::run(QStringLiteral("pdftoppm"),
                            {QStringLiteral("-r"), QStringLiteral("300"), QStringLiteral("-f"),
                             QStringLiteral("1"), QStringLiteral("-l"), QStringLiteral("1"),
                             QStringLiteral("-png"), pdf, prefix},
                            &ok);
    ASSERT_TRUE(ok);
    const QStringList images = QDir(dir.path()).entryList({QStringLiteral("page*.png")});
    ASSERT_EQ(images.size(), 1);
    const QString decoded = test::ExternalTool::run(
        QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), dir.filePath(images.front())});
    QStringList found = decoded.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Both lists are sorted, so the order in which zbarimg reports symbols does not matter.
    found.sort();
    QStringList expected;
    // Of page 1's 21 labels, indexes 4 and 5 are left out, so 19 codes are expected.
    for (int i = 0; i < 21; ++i)
        if (i != 4 && i != 5) // the wrong check digit and the 12 digits
            expected.append(QStringLiteral("EAN-13:") + labels[i].scanCode);
    expected.sort();
    // Every valid code decodes; the wrong one is not read as some other code.
    EXPECT_EQ(found, expected);
}

} // namespace

} // namespace shelvix::report
