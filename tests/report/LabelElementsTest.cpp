/*
 * Renders label sheets whose detail band holds chosen elements and checks what comes out: text
 * that shrinks to fit, memo wrapping and spacing, check boxes, pictures, shapes and barcodes.
 * Results are read as page objects, PDF words and images, rasterised PDFs, and HTML, SVG and PNG
 * files. Each test builds a layout from the built-in 3 × 7 sheet with labelWith and feeds it rows
 * through the two-field Rows source. It then either takes a Page from a PageBuilder or exports a
 * file with ReportRender and reads it back with external tools. Element positions are micrometres
 * from the label's corner; LabelLeft and LabelTop add the first slot's offset on the page.
 */
#include "report/builtin/BuiltInLabelLayout.h"
#include "report/data/DBPipeline.h"
#include "report/data/MemoryDataSource.h"
#include "report/devices/ImageDevice.h"
#include "report/devices/PageFileNames.h"
#include "report/job/ReportRender.h"
#include "report/layout/PageBuilder.h"
#include "support/ExternalTool.h"
#include "support/PdfRaster.h"
#include "support/PdfWords.h"
#include "support/ReportElements.h"
#include "support/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace shelvix::report {

namespace {

// Converts millimetres to PDF points, the unit the word boxes from pdfWords are compared in.
constexpr double PointsPerMm = 72.0 / 25.4;

// A sheet of 3 x 7 labels (the built-in layout) whose label holds only the given elements.
ReportLayout labelWith(const QList<ReportElement>& elements)
{
    // Only the detail band's elements change; the sheet, its margins and its 21 slots stay those
    // of the built-in layout.
    ReportLayout layout = BuiltInLabelLayout::create();
    layout.band(BandKind::Detail).elements = elements;
    return layout;
}

using test::element;

// Encodes a solid-colour image of the given size as PNG bytes. Tests use it as embedded picture
// data or as a file in an images folder.
QByteArray png(QColor colour, QSize size = QSize(40, 20))
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// A 40 × 20 drawing made of one red rectangle, so any red found inside its box on the page came
// from it.
const QByteArray RedSvg =
    "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" height=\"20\" viewBox=\"0 0 40 20\">"
    "<rect x=\"0\" y=\"0\" width=\"40\" height=\"20\" fill=\"#ff0000\"/></svg>";

// One text field NAME and one flag field PROMO, a row per label.
struct Rows
{
    // The pipeline is pointed at the member source. Because source is declared before pipeline, it
    // is built first and destroyed last.
    explicit Rows(const QList<QStringList>& values)
        : source({{QStringLiteral("NAME"), DataFieldType::Text, 80},
                  {QStringLiteral("PROMO"), DataFieldType::Text, 8}},
                 values)
    {
        pipeline.setDataSource(&source);
    }
    MemoryDataSource source;
    DBPipeline pipeline;
};

// The page keeps the job's styles and pictures: it outlives its builder.
Page firstPage(const ReportLayout& layout, DBPipeline& pipeline)
{
    PageBuilder builder(layout, pipeline);
    Page page;
    builder.buildNext(page);
    return page;
}

// The colour at a point of the page given in micrometres from the paper's corner.
QRgb colourAt(const QImage& page, int dpi, int x, int y)
{
    // Micrometres become dots at the given resolution and are rounded to the nearest pixel.
    return page.pixel(qRound(Units::toDots(x, dpi)), qRound(Units::toDots(y, dpi)));
}

bool isRed(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60;
}

int darkPixels(const QImage& page, int dpi, QRect box)
{
    int dark = 0;
    // Counts pixels darker than mid-grey, with gray below 128, inside a box given in micrometres
    // after it is converted to dots.
    const QRect dots(qRound(Units::toDots(box.left(), dpi)), qRound(Units::toDots(box.top(), dpi)),
                     qRound(Units::toDots(box.width(), dpi)),
                     qRound(Units::toDots(box.height(), dpi)));
    for (int y = dots.top(); y <= dots.bottom(); ++y)
        for (int x = dots.left(); x <= dots.right(); ++x)
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
    return dark;
}

// The first label's left edge and top on the page (the built-in sheet's first slot).
constexpr int LabelLeft = 6350;
constexpr int LabelTop = 6350;

TEST(LabelElements, ShrinkToFitPrintsALongNameWholeInsideItsBox)
{
    const QString name =
        QStringLiteral("Organic Wholegrain Spelt Crackers with Rosemary and Sea Salt");
    // 60 characters in a 45 × 9 mm box at 16 pt do not fit as given, so the font must shrink
    // toward minFontSize 5.
    ASSERT_EQ(name.size(), 60);
    ReportElement text = element(ElementKind::FieldText, QStringLiteral("ppDBText1"),
                                 QRect(2000, 2000, 45000, 9000));
    text.fieldName = QStringLiteral("NAME");
    text.font.pointSize = 16;
    text.wordWrap = true;
    text.shrinkToFit = true;
    text.minFontSize = 5;
    Rows rows({{name, QStringLiteral("0")}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("fit.pdf"));
    ReportRender::toFile(labelWith({text}), rows.pipeline, pdf);

    // The text box in PDF points: the first slot's corner plus the element's 2 mm offset,
    // converted at 72 / 25.4 points per millimetre.
    const QRectF box((LabelLeft + 2000) / 1000.0 * PointsPerMm,
                     (LabelTop + 2000) / 1000.0 * PointsPerMm, 45 * PointsPerMm, 9 * PointsPerMm);
    QStringList found;
    for (const test::PdfWord& word : test::pdfWords(pdf)) {
        // Each word must lie inside the box, with half a point allowed sideways and one point up
        // and down for glyph extents.
        EXPECT_TRUE(box.adjusted(-0.5, -1, 0.5, 1).contains(word.box))
            << word.text.toStdString() << " lies outside the box";
        found << word.text;
    }
    // Joined in reading order, the words give back the whole name, so no line was dropped.
    EXPECT_EQ(found.join(QLatin1Char(' ')), name);

    // Without shrinking the same name at 16 pt does not fit: lines are left out.
    text.shrinkToFit = false;
    Rows again({{name, QStringLiteral("0")}});
    const Page page = firstPage(labelWith({text}), again.pipeline);
    QStringList printed;
    for (const DrawObject& o : page.objects)
        if (o.kind == DrawObject::Kind::Text)
            printed << o.text;
    EXPECT_NE(printed.join(QLatin1Char(' ')), name);
}

TEST(LabelElements, MemoParagraphsWrapAndLineSpacingSpreadsThem)
{
    ReportElement memo =
        element(ElementKind::Memo, QStringLiteral("ppMemo1"), QRect(0, 0, 30000, 30000));
    memo.caption = QStringLiteral("Fresh today\nBaked in store every morning from local flour");
    Rows rows({{QStringLiteral("x"), QStringLiteral("0")}});
    // Builds the first page with the given line spacing and returns the tops of the first label's
    // lines (record 0). It first checks that both paragraphs came through whole and in order.
    auto lineTops = [&](int spacing) {
        memo.lineSpacing = spacing;
        const Page page = firstPage(labelWith({memo}), rows.pipeline);
        QList<int> tops;
        QStringList texts;
        for (const DrawObject& o : page.objects)
            if (o.kind == DrawObject::Kind::Text && o.record == 0) {
                tops << o.box.top();
                texts << o.text;
            }
        EXPECT_EQ(texts.first(), QStringLiteral("Fresh today"));
        EXPECT_EQ(texts.join(QLatin1Char(' ')),
                  QStringLiteral("Fresh today Baked in store every morning from local flour"));
        return tops;
    };
    const QList<int> single = lineTops(100);
    const QList<int> double_ = lineTops(200);
    ASSERT_GE(single.size(), 3); // the second paragraph wraps in 30 mm
    EXPECT_EQ(double_.size(), single.size());
    // At 200 the gap between the first two lines is twice the gap at 100, within 2 for rounding.
    EXPECT_NEAR(double_[1] - double_[0], 2 * (single[1] - single[0]), 2);
}

TEST(LabelElements, CheckBoxIsTickedByTrueValues)
{
    ReportElement check = element(ElementKind::CheckBox, QStringLiteral("ppCheckBox1"),
                                  QRect(1000, 1000, 5000, 5000));
    check.fieldName = QStringLiteral("PROMO");
    // Text true, T, Y, y, yes and any nonzero number such as −2.5 tick the box. Empty text, 0,
    // 0.0, F, N, false and no leave it empty.
    const struct
    {
        const char* value;
        bool ticked;
    } cases[] = {{"true", true}, {"T", true},   {"Y", true},      {"y", true},  {"1", true},
                 {"-2.5", true}, {"yes", true}, {"", false},      {"0", false}, {"0.0", false},
                 {"F", false},   {"N", false},  {"false", false}, {"no", false}};
    for (const auto& c : cases) {
        Rows rows({{QStringLiteral("x"), QString::fromLatin1(c.value)}});
        const Page page = firstPage(labelWith({check}), rows.pipeline);
        // A tick shows on the page as a CheckMark object.
        const bool marked =
            std::any_of(page.objects.begin(), page.objects.end(),
                        [](const DrawObject& o) { return o.kind == DrawObject::Kind::CheckMark; });
        EXPECT_EQ(marked, c.ticked) << c.value;
    }

    // On paper: a ticked box holds more ink than an empty one, for both marks.
    for (CheckStyle style : {CheckStyle::Cross, CheckStyle::Tick}) {
        check.checkStyle = style;
        // Row a ticks the first label. Row b's empty value leaves the second label, one slot to
        // the right, unticked.
        Rows rows({{QStringLiteral("a"), QStringLiteral("Y")}, {QStringLiteral("b"), QString()}});
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("check.pdf"));
        ReportRender::toFile(labelWith({check}), rows.pipeline, pdf);
        const QImage page = test::rasterisedPdfPage(pdf, 300);
        const int slotWidth = BuiltInLabelLayout::create().columns.width;
        const QRect first(LabelLeft + 1000, LabelTop + 1000, 5000, 5000);
        // Insetting 0.6 mm on each side keeps the box's own edges out of the count, so only ink
        // from the mark is measured.
        const int ticked = darkPixels(page, 300, first.adjusted(600, 600, -600, -600));
        const int empty =
            darkPixels(page, 300, first.translated(slotWidth, 0).adjusted(600, 600, -600, -600));
        EXPECT_GT(ticked, 200) << static_cast<int>(style);
        EXPECT_EQ(empty, 0) << static_cast<int>(style);
    }
}

TEST(LabelElements, PicturesArePlacedAndARasterPictureIsEmbeddedOnce)
{
    ReportElement raster =
        element(ElementKind::Picture, QStringLiteral("ppImage1"), QRect(2000, 2000, 20000, 10000));
    raster.picture.embedded = true;
    raster.picture.fileName = QStringLiteral("logo.png");
    raster.picture.data = png(Qt::red);
    raster.picture.fit = PictureFit::Stretch;
    ReportElement vector =
        element(ElementKind::Picture, QStringLiteral("ppImage2"), QRect(30000, 2000, 20000, 10000));
    vector.picture.embedded = true;
    vector.picture.fileName = QStringLiteral("burst.svg");
    vector.picture.data = RedSvg;
    QList<QStringList> values;
    // 21 rows fill exactly one page of 3 × 7 slots.
    for (int i = 0; i < 21; ++i)
        values.append({QStringLiteral("x"), QStringLiteral("0")});
    Rows rows(values);
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("pictures.pdf"));
    ReportRender::toFile(labelWith({raster, vector}), rows.pipeline, pdf);

    // 21 labels show the PNG: one image object in the file. The SVG adds no image: it is paths.
    bool ok = false;
    // The first two lines of pdfimages -list are headings; every line after them is one image
    // drawn.
    const QStringList list =
        test::ExternalTool::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &ok)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .mid(2);
    ASSERT_TRUE(ok);
    QSet<QString> objects;
    for (const QString& line : list) {
        const QStringList columns = line.simplified().split(QLatin1Char(' '));
        ASSERT_GE(columns.size(), 12) << line.toStdString();
        // Column 3 is the image width, so only the 40-pixel PNG may be listed, never the SVG.
        EXPECT_EQ(columns[3], QStringLiteral("40")) << "only the 40 x 20 PNG is an image";
        // Column 10 is the object number. One number shared by all 21 draws means the PNG data was
        // embedded once.
        objects.insert(columns[10]);
    }
    EXPECT_EQ(list.size(), 21);
    EXPECT_EQ(objects.size(), 1);

    const QImage page = test::rasterisedPdfPage(pdf, 100);
    for (const ReportElement& e : {raster, vector}) {
        const int x = LabelLeft + e.left;
        const int y = LabelTop + e.top;
        // The centre of each box must be red, and a point 1 mm to the left of the box must not be.
        EXPECT_TRUE(isRed(colourAt(page, 100, x + e.width / 2, y + e.height / 2)))
            << e.name.toStdString();
        EXPECT_FALSE(isRed(colourAt(page, 100, x - 1000, y + e.height / 2)))
            << e.name.toStdString();
    }
    // Keep aspect: the 2:1 drawing in a 20 x 10 mm box fills it; centred in a taller box.
    EXPECT_TRUE(isRed(colourAt(page, 100, LabelLeft + 30000 + 500, LabelTop + 2000 + 500)));
}

// pdfimages -list: one line per image drawn, from the third line; columns as the tool names them.
QList<QStringList> pdfImages(const QString& pdf)
{
    bool ok = false;
    const QStringList lines =
        test::ExternalTool::run(QStringLiteral("pdfimages"), {QStringLiteral("-list"), pdf}, &ok)
            .split(QLatin1Char('\n'), Qt::SkipEmptyParts)
            .mid(2);
    EXPECT_TRUE(ok);
    QList<QStringList> images;
    for (const QString& line : lines)
        images.append(line.simplified().split(QLatin1Char(' ')));
    return images;
}

TEST(LabelElements, PdfScalesFinePicturesDownToThePixelsPerInch)
{
    // 1,500 x 1,500 pixels stretched over 15 x 10 mm: 2,540 pixels an inch across.
    ReportElement logo =
        element(ElementKind::Picture, QStringLiteral("ppImage1"), QRect(2000, 2000, 15000, 10000));
    logo.picture.embedded = true;
    logo.picture.fileName = QStringLiteral("logo.png");
    logo.picture.data = png(Qt::red, QSize(1500, 1500));
    logo.picture.fit = PictureFit::Stretch;
    const QList<QStringList> values(21, {QStringLiteral("x"), QStringLiteral("0")});
    QTemporaryDir dir;
    const struct
    {
        bool scale;
        const char* size; // width, height in pixels
        int ppi;
    } cases[] = {{true, "57 38", 96}, {false, "1500 1500", 2540}};
    for (const auto& c : cases) {
        ExportOptions options;
        options.pdf.scaleImages = c.scale;
        Rows rows(values);
        const QString pdf = dir.filePath(QStringLiteral("scaled-%1.pdf").arg(c.scale));
        ReportRender::toFile(labelWith({logo}), rows.pipeline, pdf, options);
        // Columns: page num type width height color comp bpc enc interp object ID x-ppi y-ppi.
        const QList<QStringList> images = pdfImages(pdf);
        ASSERT_EQ(images.size(), 21) << c.scale;
        QSet<QString> objects;
        QSet<QString> sizes;
        QSet<int> ppi;
        for (const QStringList& image : images) {
            ASSERT_GE(image.size(), 14);
            objects.insert(image[10]);
            sizes.insert(image[3] + QLatin1Char(' ') + image[4]);
            // Column 12 is the resolution across.
            ppi.insert(image[12].toInt());
        }
        EXPECT_EQ(objects.size(), 1) << "the picture is embedded once, scaled or not";
        EXPECT_EQ(sizes, QSet<QString>{QString::fromLatin1(c.size)}) << c.scale;
        ASSERT_EQ(ppi.size(), 1);
        EXPECT_NEAR(*ppi.begin(), c.ppi, 2) << c.scale;
        const QImage page = test::rasterisedPdfPage(pdf, 100);
        // The box centre, 2 + 7.5 mm across and 2 + 5 mm down, is red either way.
        EXPECT_TRUE(isRed(colourAt(page, 100, LabelLeft + 9500, LabelTop + 7000))) << c.scale;
    }
}

// A job whose labels show pictures named by a field: every page brings new PNG and SVG pictures,
// so the job's picture store grows while earlier pages are still being drawn on the thread pool,
// and one embedded drawing is on every label of every page. The files are the pages as drawn on
// the job's own thread, pixel for pixel, whatever order the pool finishes them in; a cancelled
// job leaves none of them.
TEST(LabelElements, ImageExportDrawsEveryPageAsTheJobLaidItOut)
{
    QTemporaryDir images;
    const QString colours[] = {QStringLiteral("#ff0000"), QStringLiteral("#00a000"),
                               QStringLiteral("#0000ff"), QStringLiteral("#ffa000")};
    QList<QStringList> values;
    for (int i = 0; i < 100; ++i) {
        // Every three labels share one picture, so each page of 21 brings seven new ones.
        // Odd-numbered pictures are SVG circles; even-numbered ones are PNGs whose width, 10 +
        // picture, differs each time.
        const int picture = i / 3;
        const QString colour = colours[picture % 4];
        const bool svg = picture % 2 == 1;
        const QString name =
            QStringLiteral("p%1.%2").arg(picture).arg(QLatin1String(svg ? "svg" : "png"));
        test::TestFiles::write(
            images.filePath(name),
            svg ? QStringLiteral("<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"40\" "
                                 "height=\"20\"><circle cx=\"20\" cy=\"10\" r=\"%1\" fill=\"%2\"/>"
                                 "</svg>")
                      .arg(4 + picture % 6)
                      .arg(colour)
                      .toLatin1()
                : png(QColor(colour), QSize(10 + picture, 20)));
        values.append({name, QString()});
    }
    ReportElement fromField =
        element(ElementKind::Picture, QStringLiteral("ppImage1"), QRect(2000, 2000, 20000, 10000));
    fromField.picture.source = PictureSource::Field;
    fromField.fieldName = QStringLiteral("NAME");
    ReportElement logo =
        element(ElementKind::Picture, QStringLiteral("ppImage2"), QRect(30000, 2000, 20000, 10000));
    logo.picture.embedded = true;
    logo.picture.fileName = QStringLiteral("burst.svg");
    logo.picture.data = RedSvg;
    const ReportLayout layout = labelWith({fromField, logo});
    ExportOptions::Graphic options;
    options.pixelsPerInch = 100;
    // Eight-bit colour is off so that no palette reduction changes the pixels compared with the
    // reference.
    options.eightBitColour = false;

    // The pages as the job lays them out, drawn one after the other on this thread.
    Rows expectedRows(values);
    PageBuilder reference(layout, expectedRows.pipeline);
    reference.setImagesFolder(images.path());
    QList<QImage> expected;
    for (Page page; reference.buildNext(page);)
        expected << ImageDevice::render(page, options.pixelsPerInch);
    // 100 labels at 21 a page make five pages: 4 × 21 = 84, leaving 16 on the last page.
    ASSERT_EQ(expected.size(), 5);

    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "finished");
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("labels.png"));
        Rows rows(values);
        PageBuilder builder(layout, rows.pipeline);
        builder.setImagesFolder(images.path());
        ImageDevice device(file, ExportFormat::Png, options);
        // The device is told five pages, the count the reference run produced.
        device.begin(5);
        // One page object refilled for every page, as a job does.
        for (Page page; builder.buildNext(page);)
            device.addPage(page);
        if (cancelled) {
            // Cancelling after every page was added must still remove every page file already
            // written.
            device.cancel();
            EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
            continue;
        }
        device.finish();
        for (int i = 0; i < expected.size(); ++i) {
            // PageFileNames::forPage derives each page's file name from the name given to the
            // device.
            const QImage written(PageFileNames::forPage(file, i + 1));
            EXPECT_EQ(written.convertToFormat(QImage::Format_RGB32), expected[i]) << i + 1;
        }
    }
}

TEST(LabelElements, MissingAndForeignPicturesDrawNothingAndSayWhy)
{
    QTemporaryDir images;
    QFile logo(images.filePath(QStringLiteral("logo.png")));
    ASSERT_TRUE(logo.open(QIODevice::WriteOnly));
    logo.write(png(Qt::blue));
    logo.close();
    ReportElement linked =
        element(ElementKind::Picture, QStringLiteral("ppImage1"), QRect(0, 0, 10000, 10000));
    // A linked picture whose full path names a file that does not exist.
    linked.picture.fileName = images.filePath(QStringLiteral("gone.png"));
    ReportElement fromField =
        element(ElementKind::Picture, QStringLiteral("ppImage2"), QRect(10000, 0, 10000, 10000));
    fromField.picture.source = PictureSource::Field;
    fromField.fieldName = QStringLiteral("NAME");
    ReportElement caption =
        element(ElementKind::Caption, QStringLiteral("ppLabel1"), QRect(0, 12000, 20000, 5000));
    caption.caption = QStringLiteral("Still printed");

    // Worked: rows 0 and 4 name logo.png in the images folder. Row 1 climbs out with .., row 2
    // names a subfolder and row 3 names a missing file, so only records 0 and 4 may draw a
    // picture.
    Rows rows({{QStringLiteral("logo.png"), QString()},
               {QStringLiteral("../secret.png"), QString()},
               {QStringLiteral("sub/logo.png"), QString()},
               {QStringLiteral("not-there.png"), QString()},
               {QStringLiteral("logo.png"), QString()}});
    PageBuilder builder(labelWith({linked, fromField, caption}), rows.pipeline);
    builder.setImagesFolder(images.path());
    Page page;
    ASSERT_TRUE(builder.buildNext(page));
    QList<qint64> pictured;
    int captions = 0;
    for (const DrawObject& o : page.objects) {
        if (o.kind == DrawObject::Kind::Picture) {
            pictured << o.record;
            // Each drawn picture resolves through the page's picture store to logo.png.
            EXPECT_EQ(page.picture(o)->name, QStringLiteral("logo.png"));
        }
        captions += o.kind == DrawObject::Kind::Text && o.text == QStringLiteral("Still printed");
    }
    EXPECT_EQ(pictured, (QList<qint64>{0, 4}));
    EXPECT_EQ(page.pictures->count(), 1) << "logo.png is read once for both labels";
    // The caption prints on all five labels, even where a picture fails.
    EXPECT_EQ(captions, 5);
    const QStringList problems = builder.problems();
    // Problems name a missing file by its path in native separators.
    EXPECT_TRUE(problems.contains(QStringLiteral("Picture file not found: ") +
                                  QDir::toNativeSeparators(linked.picture.fileName)))
        << problems.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(problems.contains(
        QStringLiteral("Picture name \"../secret.png\" is not a file name in the Images folder")));
    EXPECT_TRUE(problems.contains(
        QStringLiteral("Picture name \"sub/logo.png\" is not a file name in the Images folder")));
    EXPECT_TRUE(problems.contains(
        QStringLiteral("Picture file not found: ") +
        QDir::toNativeSeparators(images.filePath(QStringLiteral("not-there.png")))));
}

TEST(LabelElements, ShapesFillTheirOutline)
{
    ReportElement ellipse =
        element(ElementKind::Shape, QStringLiteral("ppShape1"), QRect(2000, 2000, 30000, 20000));
    ellipse.shape = ShapeKind::Ellipse;
    ellipse.transparent = false;
    ellipse.background = ColorRef::fixed(0xff0000);
    // The rounded rectangle copies the red fill and moves to the right of the ellipse, spanning 34
    // to 59 mm.
    ReportElement rounded = ellipse;
    rounded.name = QStringLiteral("ppShape2");
    rounded.left = 34000;
    rounded.width = 25000;
    rounded.shape = ShapeKind::RoundedRectangle;
    rounded.cornerRadius = 6000;
    Rows rows({{QStringLiteral("x"), QString()}});
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("shapes.pdf"));
    ReportRender::toFile(labelWith({ellipse, rounded}), rows.pipeline, pdf);
    const QImage page = test::rasterisedPdfPage(pdf, 100);
    for (const ReportElement& e : {ellipse, rounded}) {
        const int x = LabelLeft + e.left;
        const int y = LabelTop + e.top;
        EXPECT_TRUE(isRed(colourAt(page, 100, x + e.width / 2, y + e.height / 2)));
        // The corner of the box lies outside an ellipse and outside a rounded corner.
        EXPECT_FALSE(isRed(colourAt(page, 100, x + 700, y + 700))) << e.name.toStdString();
        // The middle of the top edge, 0.7 mm down, lies inside both outlines.
        EXPECT_TRUE(isRed(colourAt(page, 100, x + e.width / 2, y + 700))) << e.name.toStdString();
    }
}

// A page's new codes are encoded on the thread pool: complete() puts each code's bars right
// after its marker, before the label's next element, whatever order the encodings finish in.
TEST(LabelElements, BarcodesEncodedOnThePoolLandInTheirPlace)
{
    ReportElement qr =
        element(ElementKind::Barcode, QStringLiteral("ppDBBarCode1"), QRect(0, 0, 20000, 20000));
    qr.fieldName = QStringLiteral("NAME");
    qr.barcode.symbology = QStringLiteral("QR Code");
    ReportElement after =
        element(ElementKind::Caption, QStringLiteral("ppLabel1"), QRect(0, 21000, 20000, 5000));
    after.caption = QStringLiteral("after");
    QList<QStringList> values;
    for (int i = 0; i < 21; ++i)
        values.append({QStringLiteral("code %1").arg(i), QString()});
    values[7][0] = QStringLiteral("code 0"); // a repeat, and an empty code QR refuses
    values[9][0] = QString();
    Rows rows(values);
    PageBuilder builder(labelWith({qr, after}), rows.pipeline);
    Page page;
    // startNext lays out the page with a marker for each barcode; complete then inserts each
    // code's bars once its encoding is done.
    ASSERT_TRUE(builder.startNext(page));
    builder.complete(page);
    int labels = 0;
    for (size_t i = 0; i < page.objects.size(); ++i) {
        const DrawObject& marker = page.objects[i];
        if (marker.kind != DrawObject::Kind::Barcode)
            continue;
        ++labels;
        size_t j = i + 1;
        // The bars are the run of Fill objects right after the marker. Each belongs to the same
        // record and lies inside the marker's box.
        while (j < page.objects.size() && page.objects[j].kind == DrawObject::Kind::Fill) {
            EXPECT_EQ(page.objects[j].record, marker.record);
            EXPECT_TRUE(marker.box.contains(page.objects[j].box));
            ++j;
        }
        // A QR code draws more than 20 fills. Only record 9, whose code is empty, must get 20 or
        // fewer.
        EXPECT_EQ(j - i - 1 > 20, marker.record != 9) << "bars of label " << marker.record;
        ASSERT_LT(j, page.objects.size());
        // The run of bars must end at that label's own after caption, not at another label's.
        EXPECT_EQ(page.objects[j].text, QStringLiteral("after"));
        EXPECT_EQ(page.objects[j].record, marker.record);
    }
    // There are 21 markers, one per slot, counting the repeated code 0 and the empty code.
    EXPECT_EQ(labels, 21);
}

TEST(LabelElements, HtmlWritesEachPictureOnceAndSvgKeepsDrawingsVector)
{
    ReportElement raster =
        element(ElementKind::Picture, QStringLiteral("ppImage1"), QRect(0, 0, 10000, 5000));
    raster.picture.embedded = true;
    raster.picture.fileName = QStringLiteral("logo.png");
    raster.picture.data = png(Qt::red);
    ReportElement vector = raster;
    vector.name = QStringLiteral("ppImage2");
    vector.left = 12000;
    vector.picture.fileName = QStringLiteral("burst.svg");
    vector.picture.data = RedSvg;
    // A photo of more than 256 colours, as JPEG.
    ReportElement photo = raster;
    photo.name = QStringLiteral("ppImage3");
    photo.left = 24000;
    photo.picture.fileName = QStringLiteral("photo.jpg");
    {
        QImage gradient(64, 64, QImage::Format_RGB32);
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x)
                gradient.setPixel(x, y, qRgb(x * 4, y * 4, 128));
        QBuffer buffer(&photo.picture.data);
        buffer.open(QIODevice::WriteOnly);
        gradient.save(&buffer, "JPEG");
    }
    // Six labels each show all three pictures, so each picture file must be referenced six times.
    QList<QStringList> values(6, {QStringLiteral("x"), QString()});
    QTemporaryDir dir;
    {
        Rows rows(values);
        ReportRender::toFile(labelWith({raster, vector, photo}), rows.pipeline,
                             dir.filePath(QStringLiteral("labels.html")));
    }
    const QString html =
        QString::fromUtf8(test::TestFiles::read(dir.filePath(QStringLiteral("labels.html"))));
    // Picture files are numbered in order of first use and named after the page file; the JPEG
    // photo is written as PNG.
    EXPECT_EQ(html.count(QStringLiteral("src=\"labels-picture1.png\"")), 6);
    EXPECT_EQ(html.count(QStringLiteral("src=\"labels-picture2.svg\"")), 6);
    EXPECT_EQ(html.count(QStringLiteral("src=\"labels-picture3.png\"")), 6);
    // The SVG drawing is written out unchanged.
    EXPECT_EQ(test::TestFiles::read(dir.filePath(QStringLiteral("labels-picture2.svg"))), RedSvg);
    // PixelFormat pf8bit: raster pictures, the JPEG photo too, are palette PNGs of their size.
    for (const char* name : {"labels-picture1.png", "labels-picture3.png"}) {
        const QString file = dir.filePath(QString::fromLatin1(name));
        const QString type =
            test::ExternalTool::run(QStringLiteral("file"), {QStringLiteral("-b"), file});
        EXPECT_TRUE(type.startsWith(QStringLiteral("PNG image data"))) << type.toStdString();
        EXPECT_TRUE(type.contains(QStringLiteral("8-bit colormap"))) << type.toStdString();
    }
    // identify confirms that the palette PNG keeps the picture's 40 × 20 size and its red pixels.
    EXPECT_EQ(test::ExternalTool::run(QStringLiteral("identify"),
                                      {QStringLiteral("-format"),
                                       QStringLiteral("%wx%h %[pixel:p{20,10}]"),
                                       dir.filePath(QStringLiteral("labels-picture1.png"))}),
              QStringLiteral("40x20 srgb(255,0,0)"));

    // Off, each picture's file is written as it is.
    {
        ExportOptions asTheyAre;
        // With eightBitPictures off, each picture keeps its own bytes and extension. In this
        // two-picture layout they are numbered 1 and 2.
        asTheyAre.html.eightBitPictures = false;
        Rows rows(values);
        ReportRender::toFile(labelWith({raster, photo}), rows.pipeline,
                             dir.filePath(QStringLiteral("kept.html")), asTheyAre);
    }
    EXPECT_EQ(test::TestFiles::read(dir.filePath(QStringLiteral("kept-picture1.png"))),
              raster.picture.data);
    EXPECT_EQ(test::TestFiles::read(dir.filePath(QStringLiteral("kept-picture2.jpg"))),
              photo.picture.data);

    {
        Rows rows(values);
        ReportRender::toFile(labelWith({vector}), rows.pipeline,
                             dir.filePath(QStringLiteral("labels.svg")));
    }
    const QByteArray svg = test::TestFiles::read(dir.filePath(QStringLiteral("labels.svg")));
    EXPECT_FALSE(svg.contains("<image")) << "the drawing is written as paths, not a picture";
    EXPECT_TRUE(svg.contains("#ff0000"));
}

} // namespace

} // namespace shelvix::report
