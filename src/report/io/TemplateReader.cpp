#include "report/io/TemplateReader.h"

#include "platform/errors/AppError.h"
#include "report/barcode/Symbology.h"
#include "report/io/TemplateError.h"
#include "report/io/TemplateFormat.h"

#include <QFile>
#include <QFileInfo>
#include <optional>

namespace shelvix::report {

namespace TemplateReader {

namespace {

using TemplateFormat::MaxLength;

class Parser
{
public:
    Parser(const QString& fileName) : m_fileName(fileName) {}

    ReportLayout parse(const QByteArray& text);

private:
    [[noreturn]] void fail(const QString& problem) const
    {
        throw TemplateError(m_fileName, m_line, problem);
    }

    void statement(const QStringList& words);
    void reportSetting(const QString& key, const QStringList& values);
    void elementSetting(const QString& key, const QStringList& values);
    void startBand(const QStringList& values);
    void startElement(const QStringList& values);
    void finish();

    void expectCount(const QString& key, const QStringList& values, int count) const;
    Micrometres length(const QString& what, const QString& text, int minimum = 0) const;
    int integer(const QString& what, const QString& text, int minimum, int maximum) const;
    bool onOff(const QString& key, const QString& text) const;
    double fontSize(const QString& text) const;
    ColorRef colour(const QString& key, const QString& text) const;
    void requireKind(const QString& key, bool ElementKindInfo::*capability) const;

    QString m_fileName;
    int m_line = 0;
    ReportLayout m_layout;
    bool m_seenBand[5] = {};
    int m_bandLine[5] = {};
    std::optional<BandKind> m_band;
    std::optional<ReportElement> m_element;
    int m_version = TemplateFormat::Version;
    bool m_positionsGiven = false;
    int m_columnsLine = 0;
};

ReportLayout Parser::parse(const QByteArray& text)
{
    if (text.contains('\0')) {
        m_line = text.left(text.indexOf('\0')).count('\n') + 1;
        fail(QStringLiteral("the file holds binary data, not a report template"));
    }
    const QList<QByteArray> lines = text.split('\n');
    bool ended = false;
    for (int i = 0; i < lines.size(); ++i) {
        m_line = i + 1;
        QString line = QString::fromUtf8(lines[i]);
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        const QString trimmed = line.trimmed();
        if (i == 0) {
            const QStringList magic = trimmed.split(QLatin1Char(' '), Qt::SkipEmptyParts);
            if (magic.size() != 2 || magic[0] != QLatin1String(TemplateFormat::Magic))
                fail(QStringLiteral("not a report template (the first line must be \"%1 %2\")")
                         .arg(QLatin1String(TemplateFormat::Magic),
                              QString::number(TemplateFormat::Version)));
            bool ok = false;
            const int version = magic[1].toInt(&ok);
            if (!ok || version < TemplateFormat::OldestVersion || version > TemplateFormat::Version)
                fail(QStringLiteral("unsupported template version \"%1\" (this program reads "
                                    "versions %2 to %3)")
                         .arg(magic[1], QString::number(TemplateFormat::OldestVersion),
                              QString::number(TemplateFormat::Version)));
            m_version = version;
            continue;
        }
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#')))
            continue;
        if (ended)
            fail(QStringLiteral("text after \"%1\"")
                     .arg(QLatin1String(TemplateFormat::EndOfTemplate)));
        QString problem;
        const QStringList words = TemplateFormat::split(trimmed, problem, m_version);
        if (!problem.isEmpty())
            fail(problem);
        if (words.front() == QLatin1String(TemplateFormat::EndOfTemplate)) {
            if (m_element)
                fail(QStringLiteral("element \"%1\" is not closed with \"%2\"")
                         .arg(m_element->name, QLatin1String(TemplateFormat::EndOfElement)));
            expectCount(words.front(), words.mid(1), 0);
            ended = true;
            finish();
            continue;
        }
        statement(words);
    }
    if (!ended) {
        m_line = lines.size() - (lines.size() > 1 && lines.back().trimmed().isEmpty() ? 1 : 0);
        fail(QStringLiteral("the file ends without \"%1\" (it is cut off)")
                 .arg(QLatin1String(TemplateFormat::EndOfTemplate)));
    }
    return m_layout;
}

void Parser::statement(const QStringList& words)
{
    const QString& key = words.front();
    const QStringList values = words.mid(1);
    if (m_element) {
        if (key == QLatin1String(TemplateFormat::EndOfElement)) {
            expectCount(key, values, 0);
            m_layout.band(*m_band).elements.append(*m_element);
            m_element.reset();
            return;
        }
        elementSetting(key, values);
        return;
    }
    if (key == QLatin1String("band")) {
        startBand(values);
        return;
    }
    if (key == QLatin1String("element")) {
        if (!m_band)
            fail(QStringLiteral("an element outside a band"));
        startElement(values);
        return;
    }
    if (m_band)
        fail(QStringLiteral("\"%1\" is not a band setting (report settings come before the "
                            "bands)")
                 .arg(key));
    reportSetting(key, values);
}

void Parser::reportSetting(const QString& key, const QStringList& values)
{
    ReportSettings& s = m_layout.settings;
    PageSetup& p = m_layout.page;
    ColumnSetup& c = m_layout.columns;
    auto one = [&] {
        expectCount(key, values, 1);
        return values[0];
    };
    if (key == QLatin1String("units")) {
        s.units = one();
        if (s.units != QLatin1String("mm"))
            fail(QStringLiteral("unknown units \"%1\" (expected mm)").arg(s.units));
    } else if (key == QLatin1String("auto-stop"))
        s.autoStop = onOff(key, one());
    else if (key == QLatin1String("cache-pages"))
        s.cachePages = onOff(key, one());
    else if (key == QLatin1String("device-type"))
        s.deviceType = one();
    else if (key == QLatin1String("preview-zoom"))
        s.previewZoom = integer(QStringLiteral("preview zoom"), one(), 10, 1000);
    else if (key == QLatin1String("outline"))
        s.outlineEnabled = onOff(key, one());
    else if (key == QLatin1String("outline-visible"))
        s.outlineVisible = onOff(key, one());
    else if (key == QLatin1String("text-search"))
        s.textSearch = onOff(key, one());
    else if (key == QLatin1String("allow-print-to-file"))
        s.allowPrintToFile = onOff(key, one());
    else if (key == QLatin1String("paper")) {
        expectCount(key, values, 4);
        p.paperName = values[0];
        p.paperSizeCode = integer(QStringLiteral("paper size code"), values[1], 0, 10000);
        p.paperWidth = length(QStringLiteral("paper width"), values[2], 1);
        p.paperHeight = length(QStringLiteral("paper height"), values[3], 1);
    } else if (key == QLatin1String("orientation")) {
        const QString word = one();
        if (word == QLatin1String("portrait"))
            p.orientation = Orientation::Portrait;
        else if (word == QLatin1String("landscape"))
            p.orientation = Orientation::Landscape;
        else
            fail(QStringLiteral("expected portrait or landscape for orientation, found \"%1\"")
                     .arg(word));
    } else if (key == QLatin1String("margins")) {
        expectCount(key, values, 4);
        p.marginLeft = length(QStringLiteral("left margin"), values[0]);
        p.marginTop = length(QStringLiteral("top margin"), values[1]);
        p.marginRight = length(QStringLiteral("right margin"), values[2]);
        p.marginBottom = length(QStringLiteral("bottom margin"), values[3]);
    } else if (key == QLatin1String("printer"))
        p.printerName = one();
    else if (key == QLatin1String("bin"))
        p.binName = one();
    else if (key == QLatin1String("job-name"))
        p.jobName = one();
    else if (key == QLatin1String("columns")) {
        c.count = integer(QStringLiteral("number of columns"), one(), 1, 100);
        m_columnsLine = m_line;
    } else if (key == QLatin1String("column-positions")) {
        if (values.isEmpty())
            fail(QStringLiteral("\"column-positions\" needs at least one value"));
        c.positions.clear();
        for (const QString& value : values)
            c.positions.append(length(QStringLiteral("column position"), value));
        m_positionsGiven = true;
        if (c.positions.size() != c.count)
            fail(QStringLiteral("the number of columns (%1) does not match the %2 column "
                                "positions")
                     .arg(c.count)
                     .arg(c.positions.size()));
    } else if (key == QLatin1String("column-width"))
        c.width = length(QStringLiteral("column width"), one(), 1);
    else if (key == QLatin1String("column-traversal")) {
        const QString word = one();
        if (word == QLatin1String("left-to-right"))
            c.traversal = ColumnTraversal::LeftToRight;
        else if (word == QLatin1String("top-to-bottom"))
            c.traversal = ColumnTraversal::TopToBottom;
        else
            fail(QStringLiteral("expected left-to-right or top-to-bottom for column-traversal, "
                                "found \"%1\"")
                     .arg(word));
    } else
        fail(QStringLiteral("unknown setting \"%1\"").arg(key));
}

void Parser::startBand(const QStringList& values)
{
    expectCount(QStringLiteral("band"), values, 3);
    const std::optional<BandKind> kind = TemplateFormat::bandFromWord(values[0]);
    if (!kind)
        fail(QStringLiteral("unknown band kind \"%1\"").arg(values[0]));
    const int index = static_cast<int>(*kind);
    if (m_seenBand[index])
        fail(QStringLiteral("band \"%1\" appears twice").arg(values[0]));
    m_seenBand[index] = true;
    m_bandLine[index] = m_line;
    ReportBand& band = m_layout.band(*kind);
    band.elements.clear();
    band.height = length(QStringLiteral("band height"), values[1]);
    if (values[2] == QLatin1String("fixed"))
        band.fixedHeight = true;
    else if (values[2] == QLatin1String("stretch"))
        band.fixedHeight = false;
    else
        fail(QStringLiteral("expected fixed or stretch for the band's height, found \"%1\"")
                 .arg(values[2]));
    m_band = kind;
}

void Parser::startElement(const QStringList& values)
{
    expectCount(QStringLiteral("element"), values, 2);
    // A later kind's word in an older file is not one of that file's words.
    const std::optional<ElementKind> kind = TemplateFormat::elementFromWord(values[0], m_version);
    if (!kind)
        fail(QStringLiteral("unknown element kind \"%1\"").arg(values[0]));
    ReportElement element;
    element.kind = *kind;
    element.name = values[1];
    m_element = element;
}

void Parser::requireKind(const QString& key, bool ElementKindInfo::*capability) const
{
    if (m_element->kindInfo().*capability)
        return;
    fail(QStringLiteral("\"%1\" does not apply to a %2 element")
             .arg(key, TemplateFormat::elementWord(m_element->kind)));
}

void Parser::elementSetting(const QString& key, const QStringList& values)
{
    ReportElement& e = *m_element;
    auto one = [&] {
        expectCount(key, values, 1);
        return values[0];
    };
    const bool v2 = m_version >= 2;
    if (key == QLatin1String("caption")) {
        requireKind(key, &ElementKindInfo::hasCaption);
        e.caption = one();
    } else if (key == QLatin1String("field")) {
        requireKind(key, &ElementKindInfo::takesField);
        e.fieldName = one();
        if (e.kindInfo().hasPicture)
            e.picture.source = PictureSource::Field;
    } else if (v2 && key == QLatin1String("shrink-to-fit")) {
        requireKind(key, &ElementKindInfo::hasText);
        expectCount(key, values, 2);
        e.shrinkToFit = onOff(key, values[0]);
        e.minFontSize = fontSize(values[1]);
    } else if (v2 && key == QLatin1String("line-spacing")) {
        requireKind(key, &ElementKindInfo::hasText);
        e.lineSpacing =
            integer(QStringLiteral("line spacing"), one(), ElementLimits::LineSpacing.minimum,
                    ElementLimits::LineSpacing.maximum);
    } else if (v2 && key == QLatin1String("shape")) {
        requireKind(key, &ElementKindInfo::hasShape);
        expectCount(key, values, 2);
        const std::optional<ShapeKind> shape = TemplateFormat::shapeFromWord(values[0]);
        if (!shape)
            fail(QStringLiteral("expected rectangle, rounded-rectangle or ellipse for shape, "
                                "found \"%1\"")
                     .arg(values[0]));
        e.shape = *shape;
        e.cornerRadius = length(QStringLiteral("corner radius"), values[1]);
    } else if (v2 && key == QLatin1String("check-style")) {
        requireKind(key, &ElementKindInfo::isCheckMark);
        const std::optional<CheckStyle> style = TemplateFormat::checkStyleFromWord(one());
        if (!style)
            fail(QStringLiteral("expected cross or tick for check-style, found \"%1\"")
                     .arg(values[0]));
        e.checkStyle = *style;
    } else if (v2 && key == QLatin1String("picture-fit")) {
        requireKind(key, &ElementKindInfo::hasPicture);
        const std::optional<PictureFit> fit = TemplateFormat::pictureFitFromWord(one());
        if (!fit)
            fail(QStringLiteral("expected stretch, keep-aspect or centre for picture-fit, found "
                                "\"%1\"")
                     .arg(values[0]));
        e.picture.fit = *fit;
    } else if (v2 && key == QLatin1String("picture-file")) {
        requireKind(key, &ElementKindInfo::hasPicture);
        e.picture.source = PictureSource::File;
        e.picture.fileName = one();
    } else if (v2 && key == QLatin1String("picture-data")) {
        requireKind(key, &ElementKindInfo::hasPicture);
        const QByteArray::FromBase64Result decoded = QByteArray::fromBase64Encoding(
            one().toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded || decoded.decoded.isEmpty())
            fail(QStringLiteral("the embedded picture's data is not base64"));
        e.picture.embedded = true;
        e.picture.data = decoded.decoded;
    } else if (key == QLatin1String("box")) {
        expectCount(key, values, 4);
        e.left = length(QStringLiteral("left"), values[0]);
        e.top = length(QStringLiteral("top"), values[1]);
        e.width = length(QStringLiteral("width"), values[2]);
        e.height = length(QStringLiteral("height"), values[3]);
    } else if (key == QLatin1String("font")) {
        if (values.size() < 2)
            fail(QStringLiteral("\"font\" needs a family and a size"));
        e.font.family = values[0];
        e.font.pointSize = fontSize(values[1]);
        e.font.bold = e.font.italic = e.font.underline = false;
        for (const QString& word : values.mid(2)) {
            if (word == QLatin1String("bold"))
                e.font.bold = true;
            else if (word == QLatin1String("italic"))
                e.font.italic = true;
            else if (word == QLatin1String("underline"))
                e.font.underline = true;
            else
                fail(QStringLiteral("unknown font style \"%1\"").arg(word));
        }
    } else if (key == QLatin1String("colour"))
        e.colour = colour(key, one());
    else if (key == QLatin1String("alignment")) {
        const std::optional<TextAlignment> alignment = TemplateFormat::alignmentFromWord(one());
        if (!alignment)
            fail(QStringLiteral("expected left, center or right for alignment, found \"%1\"")
                     .arg(values[0]));
        e.alignment = *alignment;
    } else if (key == QLatin1String("background")) {
        if (values.size() == 1 && values[0] == QLatin1String("transparent"))
            e.transparent = true;
        else if (values.size() == 2 && values[0] == QLatin1String("opaque")) {
            e.transparent = false;
            e.background = colour(key, values[1]);
        } else
            fail(QStringLiteral("expected \"transparent\" or \"opaque COLOUR\" for background"));
    } else if (key == QLatin1String("auto-size"))
        e.autoSize = onOff(key, one());
    else if (key == QLatin1String("word-wrap"))
        e.wordWrap = onOff(key, one());
    else if (key == QLatin1String("pen")) {
        requireKind(key, &ElementKindInfo::hasPen);
        e.penWidth = length(QStringLiteral("pen width"), one());
    } else if (key == QLatin1String("symbology")) {
        requireKind(key, &ElementKindInfo::isBarcode);
        e.barcode.symbology = one();
        if (!Symbology::find(e.barcode.symbology))
            fail(QStringLiteral("unknown barcode symbology \"%1\"").arg(e.barcode.symbology));
    } else if (key == QLatin1String("bar-width")) {
        requireKind(key, &ElementKindInfo::isBarcode);
        constexpr Limits<Micrometres> limits = ElementLimits::BarWidth;
        e.barcode.barWidth = length(QStringLiteral("bar width"), one(), limits.minimum);
        if (!limits.contains(e.barcode.barWidth))
            fail(QStringLiteral("bar width %1 is out of range (%2 to %3 micrometres)")
                     .arg(e.barcode.barWidth)
                     .arg(limits.minimum)
                     .arg(limits.maximum));
    } else if (key == QLatin1String("wide-ratio")) {
        requireKind(key, &ElementKindInfo::isBarcode);
        e.barcode.wideToNarrowRatio =
            integer(QStringLiteral("wide-to-narrow ratio"), one(), ElementLimits::WideRatio.minimum,
                    ElementLimits::WideRatio.maximum);
    } else if (key == QLatin1String("digits")) {
        requireKind(key, &ElementKindInfo::isBarcode);
        e.barcode.humanReadable = onOff(key, one());
    } else if (key == QLatin1String("barcode-auto-size")) {
        requireKind(key, &ElementKindInfo::isBarcode);
        e.barcode.autoSize = onOff(key, one());
    } else if (key == QLatin1String("band") || key == QLatin1String("element"))
        fail(QStringLiteral("element \"%1\" is not closed with \"%2\"")
                 .arg(e.name, QLatin1String(TemplateFormat::EndOfElement)));
    else
        fail(QStringLiteral("unknown element setting \"%1\"").arg(key));
}

void Parser::finish()
{
    const BandKind order[] = {BandKind::Header, BandKind::ColumnHeader, BandKind::Detail,
                              BandKind::ColumnFooter, BandKind::Footer};
    for (BandKind kind : order)
        if (!m_seenBand[static_cast<int>(kind)])
            fail(QStringLiteral("band \"%1\" is missing").arg(TemplateFormat::bandWord(kind)));
    const ColumnSetup& c = m_layout.columns;
    if (!m_positionsGiven || c.positions.size() != c.count) {
        m_line = m_columnsLine;
        fail(QStringLiteral("the number of columns (%1) does not match the %2 column positions")
                 .arg(c.count)
                 .arg(m_positionsGiven ? c.positions.size() : 0));
    }
    const PageSetup& p = m_layout.page;
    const Micrometres printable = p.printableHeight();
    Micrometres bands = 0;
    for (const ReportBand& band : m_layout.bands)
        bands += band.height;
    const int detailLine = m_bandLine[static_cast<int>(BandKind::Detail)];
    if (m_layout.band(BandKind::Detail).height <= 0) {
        m_line = detailLine;
        fail(QStringLiteral("the detail band's height must be above 0"));
    }
    if (printable <= 0 || bands > printable) {
        m_line = detailLine;
        fail(QStringLiteral("the bands (%1 micrometres) do not fit the page's printable height "
                            "(%2 micrometres)")
                 .arg(bands)
                 .arg(printable));
    }
}

void Parser::expectCount(const QString& key, const QStringList& values, int count) const
{
    if (values.size() != count)
        fail(QStringLiteral("\"%1\" needs %2 value%3, found %4")
                 .arg(key, QString::number(count), count == 1 ? QString() : QStringLiteral("s"),
                      QString::number(values.size())));
}

Micrometres Parser::length(const QString& what, const QString& text, int minimum) const
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("expected a whole number of micrometres for %1, found \"%2\"")
                 .arg(what, text));
    if (value < minimum || value > MaxLength)
        fail(QStringLiteral("%1 %2 is out of range (%3 to %4 micrometres)")
                 .arg(what, text, QString::number(minimum), QString::number(MaxLength)));
    return static_cast<Micrometres>(value);
}

int Parser::integer(const QString& what, const QString& text, int minimum, int maximum) const
{
    bool ok = false;
    const qlonglong value = text.toLongLong(&ok);
    if (!ok)
        fail(QStringLiteral("expected a whole number for %1, found \"%2\"").arg(what, text));
    if (value < minimum || value > maximum)
        fail(QStringLiteral("%1 %2 is out of range (%3 to %4)")
                 .arg(what, text, QString::number(minimum), QString::number(maximum)));
    return static_cast<int>(value);
}

double Parser::fontSize(const QString& text) const
{
    bool ok = false;
    const double size = text.toDouble(&ok);
    if (!ok)
        fail(QStringLiteral("expected a number for the font size, found \"%1\"").arg(text));
    constexpr Limits<double> limits = ElementLimits::FontSize;
    if (!limits.contains(size)) // also refuses NaN, which compares false to anything
        fail(QStringLiteral("font size %1 is out of range (%2 to %3 points)")
                 .arg(text, QString::number(limits.minimum), QString::number(limits.maximum)));
    return size;
}

bool Parser::onOff(const QString& key, const QString& text) const
{
    if (text == QLatin1String("on"))
        return true;
    if (text == QLatin1String("off"))
        return false;
    fail(QStringLiteral("expected on or off for %1, found \"%2\"").arg(key, text));
}

ColorRef Parser::colour(const QString& key, const QString& text) const
{
    if (text == QLatin1String("black"))
        return ColorRef::black();
    if (text == QLatin1String("white"))
        return ColorRef::white();
    if (text == QLatin1String("window-text"))
        return ColorRef::windowText();
    if (text.size() == 7 && text.startsWith(QLatin1Char('#'))) {
        bool ok = false;
        const uint rgb = text.mid(1).toUInt(&ok, 16);
        if (ok)
            return ColorRef::fixed(rgb);
    }
    fail(QStringLiteral("expected black, white, window-text or #rrggbb for %1, found \"%2\"")
             .arg(key, text));
}

} // namespace

ReportLayout read(const QString& fileName)
{
    QFile file(fileName);
    if (!QFileInfo(fileName).isFile())
        throw platform::FileNotFoundError::fileNotFound(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw TemplateError(fileName, 0,
                            QStringLiteral("the file cannot be read (%1)").arg(file.errorString()));
    constexpr qint64 MaxTemplateSize = 16 * 1024 * 1024;
    if (file.size() > MaxTemplateSize)
        throw TemplateError(fileName, 0, QStringLiteral("the file is too large for a template"));
    return parse(file.readAll(), fileName);
}

ReportLayout parse(const QByteArray& text, const QString& fileName)
{
    return Parser(fileName).parse(text);
}

} // namespace TemplateReader

} // namespace shelvix::report
